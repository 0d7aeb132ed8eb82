/*
 * Builds the displayed string from the typed text, the unfinished composition, the mask and the
 * placeholder, and hands it to one label. The setters store their value and call refresh, which
 * also resizes the field and then tells the subclass. A single process-wide pointer names the
 * field that has the keyboard, and attaching one field first detaches the other.
 */
#include "engine/widgets/TextField.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/text/Utf8.h"

namespace qm {
namespace {

struct KeyboardFocus : Singleton<KeyboardFocus> {
    TextField* field = nullptr;
};

}  // namespace

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return makeRef<TextField>(placeholder, fontName, fontSize);
}

TextField* TextField::focused() {
    const auto* focus = KeyboardFocus::existingInstance();
    return focus ? focus->field : nullptr;
}

TextField::TextField(std::string placeholder, const std::string& fontName, float fontSize)
    : placeholder_(std::move(placeholder)) {
    const auto label = Label::create("", fontName, fontSize);
    label->setAnchor(anchor::kBottomLeft);
    addChild(label);
    label_ = label;
    setAnchor(anchor::kCenter);
    setCascadeOpacity(true);
    // During construction the virtual hook in refresh runs the empty version of this class, not a
    // subclass's override.
    refresh();
}

TextField::~TextField() {
    // The shared pointer owns nothing, so it must not outlive the field.
    if (isAttached()) KeyboardFocus::getInstance()->field = nullptr;
}

void TextField::attachWithIME() {
    if (isAttached()) return;
    if (TextField* other = focused()) other->detachWithIME();
    KeyboardFocus::getInstance()->field = this;
    onAttached();
}

void TextField::detachWithIME() {
    if (!isAttached()) return;
    // Cleared first, so that a detach called from a hook returns at once.
    KeyboardFocus::getInstance()->field = nullptr;
    setComposition("");
    onDetached();
}

void TextField::onExit() {
    detachWithIME();
    Node::onExit();
}

void TextField::insertText(const std::string& text) {
    const auto lineFeed = text.find('\n');
    // Of ab, a line feed and cd, only ab is appended; with no line feed, npos takes it all.
    setString(text_ + text.substr(0, lineFeed));
    if (lineFeed != std::string::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so that a three-byte character goes
    // whole.
    std::size_t last = text_.size() - 1;
    while (last > 0 && isUtf8Continuation(text_[last])) --last;
    setString(text_.substr(0, last));
}

void TextField::setComposition(const std::string& text) {
    if (text == composition_) return;
    composition_ = text;
    refresh();
}

void TextField::setString(const std::string& text) {
    text_ = text;
    refresh();
}

int TextField::getCharCount() const {
    return static_cast<int>(decodeUtf8(text_).size());
}

void TextField::setMask(const std::string& mask) {
    mask_ = mask;
    refresh();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void TextField::setPlaceHolderColor(Color color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setTextColor(Color color) {
    textColor_ = color;
    refresh();
}

void TextField::refresh() {
    std::string shown = text_ + composition_;
    if (!mask_.empty()) {
        // Counts code points, not bytes, so a two-byte letter shows one mask.
        const std::size_t count = decodeUtf8(shown).size();
        shown.clear();
        for (std::size_t i = 0; i < count; ++i) shown += mask_;
    }
    label_->setString(shown.empty() ? placeholder_ : shown);
    label_->setTextColor(shown.empty() ? placeholderColor_ : textColor_);
    setSize(label_->size());
    onShownTextChanged();
}

}  // namespace qm
