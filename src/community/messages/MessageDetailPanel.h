#pragma once

#include "community/messages/MessageRules.h"
#include "framework/VPanel.h"

namespace qm {

class AttachmentTray;

/// One message, with the attachments or the button that its actions ask for. Intent: "message_id".
/// It is shown once: when a screen that covered it closes, it closes too.
class MessageDetailPanel : public VPanel {
public:
    static RefPtr<MessageDetailPanel> create() { return makeRef<MessageDetailPanel>(); }

private:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

    int messageId() const { return intent["message_id"].asInt(); }
    void addActionButton(Node* box, MessageLayout layout, const Json& action);
    void follow(MessageLayout layout, const Json& action);
    void rejoinClan();
    void collect(AttachmentTray* tray);
};

}  // namespace qm
