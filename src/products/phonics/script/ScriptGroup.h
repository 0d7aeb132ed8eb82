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
    // The first child that is not done; null when all are. A sequence starts it.
    Script* firstOpenChild() const;
    Script* startFirstOpenChild();
    void startAll();

private:
    // The children that may have been started or ended since the last reset, counted from the front, and the first
    // of the quiet ones at the back. Those between that are quiet and new need not be ended or reset: so a
    // sequence that a repeat restarts in every frame costs what it ran, not its length.
    std::size_t touched() const { return std::max(reached_, quietFrom_); }

    Children children_;
    std::size_t reached_ = 0;
    std::size_t quietFrom_ = 0;
};

}  // namespace qm
