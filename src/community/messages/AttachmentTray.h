#pragma once

#include <functional>
#include <map>

#include "community/messages/MessageRules.h"
#include "engine/scene/Layer.h"

namespace qm {

/// A message's gems, coins and ingots with the button that collects them. It spans the screen, as they fly to the
/// menu's counters at its top.
class AttachmentTray : public Layer {
public:
    explicit AttachmentTray(const Json& message);

    /// Runs on a tap of the button, which then ignores taps until `allowRetry`.
    std::function<void()> collectCallback;

    void allowRetry() { collecting_ = false; }
    /// Marks the tray collected and sends the attachments on their way.
    void payOut();

private:
    struct Parcel {
        Node* icon = nullptr;
        Node* label = nullptr;
        int amount = 0;
    };

    void addSlot(const Json& action, Vec2 position, bool filled);
    void addGetButton();
    void showCollected();
    void fly(Attachment kind, const Parcel& parcel);
    void land(Attachment kind, int amount);

    Node* tray_;
    std::map<Attachment, Parcel> parcels_;
    bool collecting_ = false;
};

}  // namespace qm
