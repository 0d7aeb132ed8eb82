#include "ui/buttons/VSwitch.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Put.h"

namespace qm {

RefPtr<VSwitch> VSwitch::create(RefPtr<VButtonBase> on, RefPtr<VButtonBase> off, bool isOn) {
    return makeInitialised<VSwitch>(on, off, isOn);
}

bool VSwitch::init(RefPtr<VButtonBase> on, RefPtr<VButtonBase> off, bool isOn) {
    if (!on || !off) return false;
    setAnchor(anchor::kCenter);
    setSize(on->size());
    onButton_ = put(on).centeredIn(this);
    offButton_ = put(off).centeredIn(this);
    on->clickCallback = [this] { setStatus(false, true); };
    off->clickCallback = [this] { setStatus(true, true); };
    setStatus(isOn);
    return true;
}

void VSwitch::setStatus(bool status, bool notify) {
    const RefPtr<Node> keepAlive = this;
    if (notify && status != status_) {
        if (const auto callback = statusCallback) callback(status);
    }
    status_ = status;
    onButton_->setVisible(status);
    offButton_->setVisible(!status);
    if (!cursor_) return;
    cursor_->stopAllActions();
    cursor_->runAction(moveTo(0.2f, cursorPosition()));
}

void VSwitch::setCursor(RefPtr<Node> cursor, Vec2 onPosition, Vec2 offPosition) {
    if (cursor_) cursor_->removeFromParent();
    cursorOn_ = onPosition;
    cursorOff_ = offPosition;
    cursor_ = put(cursor).at(cursorPosition()).in(this);
}

}  // namespace qm
