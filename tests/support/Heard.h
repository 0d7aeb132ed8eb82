#pragma once

#include <string>
#include <vector>

#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"

namespace qm::test {

// Collects the payloads of one name, whether they come as events or as messages, which it consumes.
class Heard {
public:
    explicit Heard(const std::string& name) {
        VEventDispatcher::getInstance()->addEventListener(
            name, [this](const Json& data) { events.push_back(data); }, this);
        VMessage::getInstance()->addListener(
            name,
            [this](const Json& payload) {
                messages.push_back(payload);
                return true;
            },
            this);
    }
    Heard(const Heard&) = delete;
    ~Heard() { OwnerRelease::getInstance()->release(this); }

    std::vector<Json> events;
    std::vector<Json> messages;
};

}  // namespace qm::test
