#pragma once

#include "products/phonics/script/ScriptGroup.h"

namespace qm {

// Runs its children together, and ends with the last of them.
class ScriptSpawn : public ScriptGroup {
protected:
    void innerStart() override {
        startAll();
        schedule(kCheck, [this] {
            if (!firstOpenChild()) end();
        });
    }
};

}  // namespace qm
