#include "products/phonics/script/ScriptGroup.h"

#include <algorithm>

namespace qm {

bool ScriptGroup::init(Children children) {
    children_ = std::move(children);
    return true;
}

void ScriptGroup::reset() {
    Script::reset();
    for (const auto& child : children_) child->reset();
}

void ScriptGroup::innerEnd() {
    for (const auto& child : children_) child->end();
    unschedule();
}

Script* ScriptGroup::firstOpenChild() const {
    const auto open = std::ranges::find_if(children_, [](const auto& child) { return !child->isDone(); });
    return open == children_.end() ? nullptr : open->get();
}

}  // namespace qm
