#include "data/player/WaiterList.h"

#include <algorithm>
#include <vector>

namespace qm {

void WaiterList::add(const std::string& key, const void* target, StatusCallback callback) {
    waiters_.push_back(std::make_shared<Waiter>(Waiter{key, {target, std::move(callback)}}));
}

bool WaiterList::awaits(const std::string& key) const {
    return std::ranges::any_of(waiters_, [&](const auto& waiter) { return !waiter->due && waiter->key == key; });
}

void WaiterList::remove(const void* target) {
    for (const auto& waiter : waiters_) {
        if (waiter->context.target == target) waiter->context = {nullptr, {}, true};
    }
}

void WaiterList::answer(const std::string& key, bool ok, const std::string& message) {
    std::vector<std::weak_ptr<Waiter>> due;
    for (const auto& waiter : waiters_) {
        if (waiter->due || waiter->key != key) continue;
        waiter->due = true;
        due.push_back(waiter);
    }
    // Only this loop takes a due waiter off the list, so one that has expired means that the list is gone.
    for (const auto& next : due) {
        const auto waiter = next.lock();
        if (!waiter) return;
        waiters_.remove(waiter);
        if (waiter->context.callback) waiter->context.callback(ok, message);
    }
}

}  // namespace qm
