#pragma once

#include "framework/VPanel.h"

namespace qm {

class MessageDisplayPanel;

/// A transparent panel that plays, one after another, the realtime messages that do not wait to be asked for, and
/// then closes.
class MessageAutoPanel : public VPanel {
public:
    static RefPtr<MessageAutoPanel> create() { return makeRef<MessageAutoPanel>(); }

    /// Whether there is an effect to play, and so a reason to open the panel.
    static bool hasMessage();

private:
    void willEnter() override;
    /// Plays the next message, or closes the panel and answers false.
    bool display();

    MessageDisplayPanel* player_ = nullptr;
};

}  // namespace qm
