#include "framework/VAsync.h"

#include <algorithm>

namespace qm {
namespace {

constexpr float kUntilFinished = 10'000'000;

}  // namespace

VAsync::VAsync() : pump_("asyncschedule", {}, [this](float dt) { tick(dt); }) {}

VAsyncAction* VAsync::createAction(int priority) {
    const auto place = std::ranges::find_if(waiting_, [=](const auto& each) { return each->priority_ < priority; });
    return waiting_.insert(place, std::make_shared<VAsyncAction>(this, priority))->get();
}

void VAsync::start(const std::string& group) {
    clear(group_);
    group_ = group;
}

void VAsync::clear(const std::string& group) {
    if (group != group_) return;
    waiting_.clear();
    current_.reset();
}

void VAsync::finishAction(VAsyncAction* action) {
    if (action == current_.get()) current_.reset();
}

void VAsync::removeAction(VAsyncAction* action) {
    finishAction(action);
    std::erase_if(waiting_, [=](const auto& each) { return each.get() == action; });
}

void VAsync::startNextAction() {
    current_.reset();
    if (waiting_.empty()) return;
    // Held here as well, since its callbacks may finish it.
    const auto action = current_ = waiting_.front();
    waiting_.pop_front();
    remaining_ = action->lifeTime_ < 0 ? kUntilFinished : action->lifeTime_;
    action->start();
}

void VAsync::tick(float dt) {
    remaining_ -= dt;
    if (!current_ || remaining_ < 0) startNextAction();
}

}  // namespace qm
