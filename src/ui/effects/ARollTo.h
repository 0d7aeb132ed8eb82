#pragma once

#include <string>

#include "engine/actions/Action.h"

namespace qm {

// Rolls the number that a Label, CharMapLabel or VBitmapLabel shows after a prefix. Any other target is left alone.
class ARollTo : public Action {
public:
    // The number moves in multiples of `step` counted from `to`, on which it ends.
    static RefPtr<ARollTo> create(float duration, int from, int to, const std::string& prefix = "", int step = 1);

    ARollTo(float duration, int from, int to, std::string prefix, int step);

    void update(float t) override;

private:
    int from_;
    int to_;
    std::string prefix_;
    int step_;
};

}  // namespace qm
