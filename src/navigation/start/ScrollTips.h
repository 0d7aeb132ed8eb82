#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace qm {

// The study tips of the setting "tip", for the loading overlay and the home scene.
class ScrollTips : public Singleton<ScrollTips> {
public:
    // Drawn by weight, and seldom the same twice in a row. Empty when there are no tips or the weights add up
    // to nothing.
    std::string getATip();

private:
    int lastIndex_ = -1;
};

}  // namespace qm
