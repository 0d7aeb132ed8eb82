#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The pupil's mail, read and unread. A row opens a MessageDetailPanel.
class MessageListPanel : public VPanel {
public:
    static RefPtr<MessageListPanel> create() { return makeRef<MessageListPanel>(); }

private:
    void willLoad() override;
    void willEnter() override;

    void setInnerContent();
    void openMessage(int id);
};

}  // namespace qm
