#pragma once

#include "products/phonics/script/Script.h"

namespace qm {

// Starts a node anew at an interval. It never ends by itself.
class ScriptRepeat : public Script {
public:
    // `times` counts the runs after the first; below 1 there is no limit. False without a repeater.
    bool init(RefPtr<Script> repeater, float interval, int times, float delay);

protected:
    void innerStart() override;
    void innerEnd() override;

private:
    RefPtr<Script> repeater_;
    Timing timing_;
};

}  // namespace qm
