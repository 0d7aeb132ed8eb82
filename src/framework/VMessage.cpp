#include "framework/VMessage.h"

#include <algorithm>

namespace qm {

VMessage::VMessage()
    : ownerRelease_(OwnerRelease::Stage::Messages, [this](const void* owner) { removeListener(owner); }),
      pump_("message_schedule", {.interval = 0.5f}, [this] { clear(); }) {}

void VMessage::dispatch(const std::string& name, Json payload) {
    if (!payload.isNull()) messages_[name].payloads.push_back(std::make_shared<Payload>(Payload{std::move(payload)}));
    trigger(name);
}

void VMessage::dispatch(const std::string& name, const MessageFiller& filler) {
    Json payload;
    if (filler) filler(payload);
    dispatch(name, std::move(payload));
}

bool VMessage::dispatchOnce(const std::string& name, const Json& value) {
    return std::ranges::any_of(snapshot(name).listeners, [&](const auto& listener) { return listener->takes(value); });
}

void VMessage::addListener(const std::string& name, MessageListener listener, const void* owner, int priority) {
    auto& listeners = messages_[name].listeners;
    const auto place = std::ranges::find_if(listeners, [=](const auto& each) { return each->priority <= priority; });
    listeners.insert(place, std::make_shared<Listener>(Listener{owner, priority, std::move(listener)}));
    trigger(name);
}

bool VMessage::addListenerOnce(const std::string& name, const MessageListener& listener) {
    return offerPayloads(name, {nullptr, 0, listener});
}

void VMessage::removeListener(const void* owner, const std::string& name) {
    for (const auto& [messageName, message] : messages_) {
        if (!name.empty() && messageName != name) continue;
        for (const auto& listener : message.listeners) {
            if (listener->owner == owner) listener->callback = nullptr;
        }
    }
}

bool VMessage::hasMessage(const std::string& name) const {
    return std::ranges::any_of(snapshot(name).payloads, [](const auto& payload) { return !payload->taken; });
}

// Only the listeners are copied: a message that nobody listens for may gather many payloads.
void VMessage::trigger(const std::string& name) {
    const auto found = messages_.find(name);
    if (found == messages_.end() || found->second.listeners.empty()) return;
    for (const auto listeners = found->second.listeners; const auto& listener : listeners)
        offerPayloads(name, *listener);
}

void VMessage::clear() {
    for (auto& [name, message] : messages_) {
        std::erase_if(message.listeners, [](const auto& listener) { return !listener->callback; });
        std::erase_if(message.payloads, [](const auto& payload) { return payload->taken; });
    }
    std::erase_if(messages_,
                  [](const auto& each) { return each.second.listeners.empty() && each.second.payloads.empty(); });
}

bool VMessage::Listener::takes(const Json& payload) const {
    // Through a copy, since the listener may remove itself.
    const auto call = callback;
    return call && call(payload);
}

VMessage::VMessageData VMessage::snapshot(const std::string& name) const {
    const auto found = messages_.find(name);
    return found == messages_.end() ? VMessageData{} : found->second;
}

bool VMessage::offerPayloads(const std::string& name, const Listener& listener) {
    bool consumed = false;
    for (const auto message = snapshot(name); const auto& payload : message.payloads) {
        if (payload->taken) continue;
        // Marked beforehand, so that a delivery which the listener sets off cannot hand it out a second time.
        payload->taken = true;
        payload->taken = listener.takes(payload->value);
        consumed |= payload->taken;
    }
    return consumed;
}

}  // namespace qm
