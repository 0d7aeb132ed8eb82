/*
 * Joins one typed box to a blank: the box's keys come in through onKey, and its changes of content
 * can resize the blank.
 */
#include "question/inputs/ORichtext.h"

namespace qm::object {

RefPtr<OInput> ORichtext::fromJson(const Json& /*element*/, Parser* parser, StyleFlags flags) {
    return makeRef<ORichtext>(parser, flags);
}

ORichtext::ORichtext(Parser* parser, StyleFlags flags)
    : OFill(Kind::TextBox, parser, flags, "richtext"), box_(RichTextinput::create(parser, flags)) {
    box_->setAnchor(anchor::kBottomLeft);
    box_->addKeyPressListener([this](KeyCode code) { return onKey(code); });
    box_->addContentChangeListener([this] { onContentChanged(); });
    setContent(box_);
}

void ORichtext::focus() {
    if (isLocked()) return;
    OFill::focus();
    box_->focus();
}

void ORichtext::blur() {
    OFill::blur();
    box_->blur();
}

bool ORichtext::onKey(KeyCode code) {
    // Backspace in an empty box is refused here, while Enter passes but raises nothing, so an
    // empty answer is not confirmed.
    if (code == kKeyDelete && isEmpty()) {
        raise(listener.previous);
        return false;
    }
    if (code == kKeyEnter && !isEmpty()) raise(listener.done);
    return true;
}

}  // namespace qm::object
