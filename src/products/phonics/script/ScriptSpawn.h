#pragma once

#include "products/phonics/script/ScriptGroup.h"

namespace qm {

// Runs its children together, and ends with the last of them.
class ScriptSpawn : public ScriptGroup {
protected:
    void innerStart() override {
        for (const auto& child : children()) child->start();
        schedule(kCheck, [this] {
            if (!firstOpenChild()) end();
        });
    }
};

}  // namespace qm
