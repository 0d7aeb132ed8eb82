/*
 * Starts, ends and resets a list of child scripts for their parent, where init and the start
 * methods set how far from the front innerEnd and reset have to walk.
 */
#include "products/phonics/script/ScriptGroup.h"

#include <algorithm>

namespace qm {

bool ScriptGroup::init(Children children) {
    children_ = std::move(children);
    // Finds where the run of quiet children at the back begins: loud, quiet, loud, quiet, quiet
    // gives 3. No child may be null.
    quietFrom_ = children_.size();
    while (quietFrom_ > 0 && children_[quietFrom_ - 1]->isQuiet()) --quietFrom_;
    quiet_ = quietFrom_ == 0;
    return true;
}

void ScriptGroup::reset() {
    if (isNew()) return;
    Script::reset();
    for (std::size_t index = 0; index < touched(); ++index) children_[index]->reset();
    reached_ = 0;
}

void ScriptGroup::innerEnd() {
    // Children never started are ended as well, which runs their own end; the quiet ones have none.
    const std::size_t ended = touched();
    for (std::size_t index = 0; index < ended; ++index) children_[index]->end();
    reached_ = ended;
    unschedule();
}

Script* ScriptGroup::startFirstOpenChild() {
    const auto open = std::ranges::find_if(children_, [](const auto& child) { return !child->isDone(); });
    if (open == children_.end()) return nullptr;
    // Raised before start(), so that an innerEnd set off by that start covers this child too.
    reached_ = std::max(reached_, static_cast<std::size_t>(open - children_.begin()) + 1);
    (*open)->start();
    return open->get();
}

void ScriptGroup::startAll() {
    reached_ = children_.size();
    for (const auto& child : children_) child->start();
}

Script* ScriptGroup::firstOpenChild() const {
    const auto open = std::ranges::find_if(children_, [](const auto& child) { return !child->isDone(); });
    return open == children_.end() ? nullptr : open->get();
}

}  // namespace qm
