#pragma once

#include <functional>

#include "base/Json.h"
#include "ui/buttons/VButton.h"

namespace qm {

enum class Ranking { Class, Clan, Top };

/// One pupil of a ranking, named "row_ID". A tap on it is a click.
class RankingRow : public VButton {
public:
    /// `place` counts from 1.
    RankingRow(Ranking ranking, const Json& pupil, int place, bool isOwn);

    std::function<void()> thumbUpCallback;

private:
    void addPlace(int place);
    void addMovement(int previousPlace, int place);
    void addFigures(Ranking ranking, const Json& pupil, bool isOwn);
};

}  // namespace qm
