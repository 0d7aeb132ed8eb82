#pragma once

#include "products/phonics/script/ScriptGroup.h"

namespace qm {

// Runs its children one after another.
class ScriptSeq : public ScriptGroup {
protected:
    void innerStart() override {
        schedule(kCheck, [this] {
            Script* child = firstOpenChild();
            child ? child->start() : end();
        });
    }
};

}  // namespace qm
