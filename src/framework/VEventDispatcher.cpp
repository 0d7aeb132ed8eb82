#include "framework/VEventDispatcher.h"

namespace qm {

VEventDispatcher::VEventDispatcher()
    : ownerRelease_(OwnerRelease::Stage::Events, [this](const void* owner) { removeEventListener(owner); }),
      pump_("event_schedule", {.interval = 0.5f}, [this] { purge(); }) {}

void VEventDispatcher::addEventListener(const std::string& name, EventCallback callback, const void* owner) {
    auto& listeners = events_[name];
    for (const auto& listener : listeners) {
        if (listener->owner != owner || !listener->callback) continue;
        listener->callback = std::move(callback);
        return;
    }
    listeners.push_back(std::make_shared<Listener>(Listener{owner, std::move(callback)}));
}

void VEventDispatcher::removeEventListener(const void* owner, const std::string& name) {
    for (const auto& [eventName, listeners] : events_) {
        if (!name.empty() && eventName != name) continue;
        for (const auto& listener : listeners) {
            if (listener->owner == owner) listener->callback = nullptr;
        }
    }
}

void VEventDispatcher::dispatchEvent(const std::string& name, const Json& data) {
    const auto found = events_.find(name);
    if (found == events_.end()) return;
    for (const auto listeners = found->second; const auto& listener : listeners) {
        if (const auto callback = listener->callback) callback(data);
    }
}

void VEventDispatcher::purge() {
    for (auto& [name, listeners] : events_) {
        std::erase_if(listeners, [](const auto& listener) { return !listener->callback; });
    }
    std::erase_if(events_, [](const auto& event) { return event.second.empty(); });
}

}  // namespace qm
