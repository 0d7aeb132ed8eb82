#pragma once

#include "framework/VFragment.h"

namespace qm {

/// The end card of a round, over KsExerciseScene. Intent: "product_id" and "stage_id", for another try.
class KsExerciseResultFragment : public VFragment {
protected:
    void willEnter() override;

private:
    void addFigures(const Json& round);
    void addAward(const char* currency, const char* icon, float x, int amount);
    void addButtons(bool passed);
    void play(bool passed);

    Node* container_ = nullptr;
};

}  // namespace qm
