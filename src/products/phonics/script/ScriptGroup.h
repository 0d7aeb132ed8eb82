#pragma once

#include <vector>

#include "products/phonics/script/Script.h"

namespace qm {

// What a sequence and a spawn share: children that are ended and reset with their parent.
class ScriptGroup : public Script {
public:
    using Children = std::vector<RefPtr<Script>>;

    bool init(Children children);
    void reset() override;

protected:
    static constexpr Timing kCheck{.interval = 0.02f};

    void innerEnd() override;

    const Children& children() const { return children_; }
    // The first child that is not done; null when all are.
    Script* firstOpenChild() const;

private:
    Children children_;
};

}  // namespace qm
