#pragma once

#include <functional>

#include "ui/buttons/VButtonBase.h"

namespace qm {

// A two-state switch of two buttons at one spot, anchored at its centre. A tap on the one that shows flips the state.
class VSwitch : public Node {
public:
    // Null unless both buttons are given. The switch takes over their click callbacks.
    static RefPtr<VSwitch> create(RefPtr<VButtonBase> on, RefPtr<VButtonBase> off, bool isOn);

    bool init(RefPtr<VButtonBase> on, RefPtr<VButtonBase> off, bool isOn);

    void setStatus(bool status, bool notify = false);
    bool getStatus() const { return status_; }
    // A knob that slides between the two positions.
    void setCursor(RefPtr<Node> cursor, Vec2 onPosition, Vec2 offPosition);

    // Runs before the new status is stored, and only when it differs.
    std::function<void(bool on)> statusCallback;

private:
    Vec2 cursorPosition() const { return status_ ? cursorOn_ : cursorOff_; }

    RefPtr<VButtonBase> onButton_;
    RefPtr<VButtonBase> offButton_;
    RefPtr<Node> cursor_;
    Vec2 cursorOn_;
    Vec2 cursorOff_;
    bool status_ = true;
};

}  // namespace qm
