/*
 * Keeps the focus and lock state that inputs share, and sends their notifications to the question.
 */
#include "question/inputs/OInput.h"

namespace qm::object {

void OInput::focus() {
    if (locked_) return;
    focused_ = true;
    raise(listener.focused);
}

void OInput::lock() {
    blur();
    locked_ = true;
}

// The function is taken by value, so a handler may replace `listener` while it runs.
void OInput::raise(std::function<void()> notification) {
    const Element self(this);
    if (notification) notification();
}

bool OInput::acceptsTouch(const Touch& touch) const {
    return !locked_ && isShown() && !isClippedAt(touch.location);
}

}  // namespace qm::object
