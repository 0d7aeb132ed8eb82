#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Json.h"
#include "engine/core/Singleton.h"
#include "framework/OwnerRelease.h"
#include "framework/Pump.h"

namespace qm {

/// Returns true to consume the payload.
using MessageListener = std::function<bool(const Json& payload)>;
/// Fills a new payload in place.
using MessageFiller = std::function<void(Json& payload)>;

/// The bus of sticky messages: a payload waits until a listener consumes it, so a screen that starts later still
/// receives it. A null payload counts as consumed and is never delivered. Main thread only.
/// Listeners may dispatch, add and remove during a delivery.
class VMessage : public Singleton<VMessage> {
public:
    VMessage();

    /// Stores the payload and offers everything stored under the name to the listeners.
    void dispatch(const std::string& name, Json payload);
    void dispatch(const std::string& name, const MessageFiller& filler);

    /// Offers the value to the present listeners without storing it. Returns whether one consumed it.
    bool dispatchOnce(const std::string& name, const Json& value = {});

    /// Higher priorities are asked first, and among equals the newest. Stored payloads are offered at once.
    void addListener(const std::string& name, MessageListener listener, const void* owner, int priority = 0);

    /// Offers the stored payloads to the listener without registering it. Returns whether it consumed any.
    bool addListenerOnce(const std::string& name, const MessageListener& listener);

    /// An empty name stands for every name.
    void removeListener(const void* owner, const std::string& name = {});

    /// Whether a payload of that name is waiting.
    bool hasMessage(const std::string& name) const;

    /// Offers the stored payloads of the name to its listeners.
    void trigger(const std::string& name);

    /// Erases removed listeners and idle names; runs by itself twice a second.
    void clear();

private:
    struct Listener {
        const void* owner;
        int priority;
        MessageListener callback;  // Empty once removed.

        bool takes(const Json& payload) const;
    };
    struct Payload {
        Json value;
        bool taken = false;  // Consumed, or in a listener's hands right now.
    };
    struct VMessageData {
        std::vector<std::shared_ptr<Payload>> payloads;
        std::vector<std::shared_ptr<Listener>> listeners;
    };

    /// A copy that stays valid whatever the listeners do to the bus.
    VMessageData snapshot(const std::string& name) const;
    bool offerPayloads(const std::string& name, const Listener& listener);

    std::unordered_map<std::string, VMessageData> messages_;
    OwnerRelease::Membership ownerRelease_;
    Pump pump_;
};

}  // namespace qm
