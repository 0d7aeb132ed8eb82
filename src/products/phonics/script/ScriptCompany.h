#pragma once

#include "products/phonics/script/Script.h"

namespace qm {

// Runs a partner, usually a spoken prompt, beside a main node, and lasts as long as the main one.
// The main node ends the partner early with `silencePartner`.
class ScriptCompany : public Script {
public:
    // False unless both are there.
    bool init(RefPtr<Script> main, RefPtr<Script> partner);
    void reset() override;

protected:
    void innerStart() override;
    void innerEnd() override;

private:
    RefPtr<Script> main_;
    RefPtr<Script> partner_;
};

}  // namespace qm
