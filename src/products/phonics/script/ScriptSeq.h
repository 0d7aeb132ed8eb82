#pragma once

#include "products/phonics/script/ScriptGroup.h"

namespace qm {

// Runs its children one after another.
class ScriptSeq : public ScriptGroup {
protected:
    void innerStart() override {
        schedule(kCheck, [this] {
            if (!startFirstOpenChild()) end();
        });
    }
};

}  // namespace qm
