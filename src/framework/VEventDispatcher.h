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

using EventCallback = std::function<void(const Json& data)>;

/// The bus of named events: delivered at once to whoever listens, never stored. Main thread only.
/// Callbacks may add and remove registrations; one added during a delivery does not see that event.
class VEventDispatcher : public Singleton<VEventDispatcher> {
public:
    VEventDispatcher();

    /// An owner has one callback per name: a second one replaces the first.
    void addEventListener(const std::string& name, EventCallback callback, const void* owner);

    /// An empty name stands for every name.
    void removeEventListener(const void* owner, const std::string& name = {});

    /// A text is delivered as a JSON string.
    void dispatchEvent(const std::string& name, const Json& data = {});

private:
    struct Listener {
        const void* owner;
        EventCallback callback;  // Empty once removed.
    };
    using Listeners = std::vector<std::shared_ptr<Listener>>;

    void purge();

    std::unordered_map<std::string, Listeners> events_;
    OwnerRelease::Membership ownerRelease_;
    Pump pump_;
};

}  // namespace qm
