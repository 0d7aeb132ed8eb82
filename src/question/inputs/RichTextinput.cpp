/*
 * Shows a typed value with a blinking cursor and links it to the on-screen keyboard. Focusing
 * hands over the value together with the limits from setSolution, so these have to be set before.
 * For each key, triggerKeypress first asks the key listener for leave; an edit then arrives
 * through setValue, which draws it before the content listener hears of it.
 */
#include "question/inputs/RichTextinput.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "question/Parser.h"
#include "question/keyboards/KeyboardManager.h"

namespace qm::object {

RefPtr<RichTextinput> RichTextinput::create(Parser* parser, StyleFlags flags) {
    return makeRef<RichTextinput>(parser, flags);
}

RichTextinput::RichTextinput(Parser* parser, StyleFlags flags)
    : parser_(parser),
      flags_(flags),
      cursor_(put(parser->createLabel("|", flags)).named("cursor").hidden().z(2).in(this)) {
    setTextAlign(1);
    // The cursor has to exist by now, because render takes its width and height.
    render();
}

RichTextinput::~RichTextinput() {
    if (auto* keyboards = KeyboardManager::existingInstance()) keyboards->hide(this);
}

void RichTextinput::setTextAlign(int alignment) {
    setAnchor(alignment == 0 ? anchor::kLeft : alignment == 2 ? anchor::kRight : anchor::kCenter);
}

// An answer that is nothing but a comparison sign would be given away by a keyboard that offers only that sign.
std::string RichTextinput::keysToAnswer(const Json& solution) {
    constexpr std::string_view kComparisons = "<=>";
    std::string keys = Parser::parseKeys(solution);
    const bool onlyComparisons = !keys.empty() && keys.find_first_not_of(kComparisons) == std::string::npos;
    // "<" becomes "<=>", while "<x" and an empty set stay as they are.
    return onlyComparisons ? std::string(kComparisons) : keys;
}

void RichTextinput::setSolution(const Json& solution) {
    extraKeys_ = keysToAnswer(solution);
    maxLength_ = getMaxLength(solution);
}

int RichTextinput::getMaxLength(const Json& solution) {
    // A "value" is followed before anything else: one that lists "12" and "345" gives 3. Bytes
    // count, so π takes 2.
    if (const Json* value = solution.find("value")) return getMaxLength(*value);
    int longest = static_cast<int>(solution.view().size());
    for (const Json& element : solution.elements()) longest = std::max(longest, getMaxLength(element));
    return longest;
}

void RichTextinput::focus() {
    KeyboardManager::getInstance()->show(this, value_, maxLength_, extraKeys_);
    focused_ = true;
    restartCursor();
}

void RichTextinput::blur() {
    // Keyboard::hide blurs its target in turn, but clears the target first, so the nested call
    // finds nothing to hide.
    if (auto* keyboards = KeyboardManager::existingInstance()) keyboards->hide(this);
    focused_ = false;
    restartCursor();
}

void RichTextinput::onEnter() {
    Textinput::onEnter();
    restartCursor();
}

void RichTextinput::restartCursor() {
    // The old actions have to go first, or several blinks would run at once. One blink lasts 0.2 +
    // 0.4 + 0.2 + 0.4 = 1.2 seconds.
    cursor_->stopAllActions();
    cursor_->setVisible(focused_);
    if (focused_) cursor_->runAction(forever(sequence(fadeTo(0.2f, 255), delay(0.4f), fadeTo(0.2f, 0), delay(0.4f))));
}

bool RichTextinput::triggerKeypress(KeyCode code) {
    // The listener may drop the box, and with it the very function that is running.
    const RefPtr<RichTextinput> self(this);
    return !keyListener_ || keyListener_(code);
}

void RichTextinput::setValue(const Json& value) {
    value_ = value.isArray() ? value : Json::array({value});
    render();
    if (contentListener_) contentListener_();
}

void RichTextinput::restore(const Json& value) {
    setValue(value.isNull() || value == "" ? Json::array() : value);
    // The keyboard edits its own copy, so without this the next key would bring back the old
    // value.
    if (focused_) focus();
}

Json RichTextinput::getValue() const {
    if (value_.empty()) return "";
    if (value_.size() == 1) return value_[0];
    return {{"type", "merge"}, {"value", value_}};
}

bool RichTextinput::isEmpty() const {
    return value_.empty() || (value_.size() == 1 && (value_[0].isNull() || value_[0] == ""));
}

void RichTextinput::render() {
    if (content_) content_->removeFromParent();
    content_ = put(parser_->parseAgain(value_, flags_, laidOut_)).anchored(anchor::kCenter).z(1).in(this);
    if (content_->width() < 5 || content_->height() < 5) content_->setSize({1, parser_->getFontSize(flags_)});

    setSize({content_->width() + 2 * cursor_->width(), std::max(content_->height(), 1.05f * cursor_->height())});
    content_->setPosition(center());
    // With content 60 and a cursor 6 wide, the box is 72 wide, the content runs from 6 to 66 and
    // the cursor is placed at 70.
    cursor_->setPosition(content_->width() + cursor_->width() + 4, height() / 2);
    restartCursor();
}

}  // namespace qm::object
