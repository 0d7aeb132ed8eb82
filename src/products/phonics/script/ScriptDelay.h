#pragma once

#include <algorithm>

#include "products/phonics/script/Script.h"

namespace qm {

// Ends after so many seconds; after none, in the next frame.
class ScriptDelay : public Script {
public:
    bool init(float duration) {
        duration_ = std::max(duration, 0.f);
        quiet_ = true;
        return true;
    }

protected:
    void innerStart() override {
        schedule({.times = 1, .delay = duration_}, [this] { end(); });
    }
    void innerEnd() override { unschedule(); }

private:
    float duration_ = 0;
};

}  // namespace qm
