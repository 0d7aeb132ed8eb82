/*
 * Builds a dialog of digit fields and a keypad, and routes each key to the field it belongs to.
 * The fields that take keys stand in one list in the order of adding; a digit goes to the first
 * that is not full, a deletion to the last that is not empty. After each key the highlight and the
 * buttons are worked out afresh from the fields, so no separate state of progress is kept. Values
 * are read by the name of the field, whether or not it takes keys.
 */
#include "account/login/KeypadForm.h"

#include <algorithm>
#include <ranges>

#include "account/login/VcBoxInput.h"
#include "base/Digest.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VLabelButton.h"

namespace qm {
namespace {

constexpr Color kAccent{251, 202, 122, 255};
constexpr int kEnterKey = 13;
constexpr int kResendSeconds = 60;
constexpr float kCaptionRise = 70;

// Rows lie 165 apart, going down: Upper is 215 above the middle, Middle 50 above it, Lower 115
// below it.
float fieldY(KeypadForm::Row row) {
    return middleY() + 215 - 165 * static_cast<float>(row);
}

}  // namespace

KeypadForm::KeypadForm(const std::string& title) {
    setName("container");
    setSize({kScreenWidth, screenHeight()});
    setAnchor(anchor::kCenter);
    setPosition(screenCenter());

    putNineSlice("vc_box_s9.png", 1355, 822).at(screenCenter()).in(this);
    addKeypad();
    putSprite("vc_sep.png").at(968, middleY() + 14).in(this);
    putBitmapText("vc_tf", title).centeredIn(putSprite("t_title_box_short.png").at(kMiddleX, middleY() + 399).in(this));
    popIn(this);
}

void KeypadForm::addKeypad() {
    const auto addKey = [this](const std::string& stem, const std::string& name, int key, float x, int row) {
        const float y = middleY() + 240 - 160 * static_cast<float>(row);
        putButton(stem, [this, key] { keyPress(key); }).at(x, y).scaled(1.3f).tagged(key).named(name).in(this);
    };
    int place = 0;
    // Three keys a row: the tenth, 0, has place 9 and so starts row 3 at x 1120.
    for (const char digit : std::string_view("1234567890")) {
        // The art is numbered by character code but the node by the digit: '1' gives key_board_49
        // and key_1.
        addKey(format("key_board_%d", digit), format("key_%c", digit), digit,
               1120 + 180 * static_cast<float>(place % 3), place / 3);
        ++place;
    }
    addKey("vc_btn_del", "key_delete", VcBoxInput::kDeleteKey, 1390, 3);
}

VcBoxInput* KeypadForm::addField(Row row, const std::string& name, int digits, const std::string& caption) {
    putLabel(caption, 36, kAccent).anchored(anchor::kLeft).at(329, fieldY(row) + kCaptionRise).in(this);
    auto* input = put(VcBoxInput::create(digits, -1, -5))
                      .anchored(anchor::kLeft)
                      .at(316, fieldY(row))
                      .scaled(0.5f)
                      .named(name)
                      .in(this);
    input->setFontScale(1.35f);
    inputs_.push_back(input);
    return input;
}

// A number that cannot be edited leaves the list again right after it was added, so keys pass it
// by and phoneTypedCallback stays quiet. It remains a child named "phone", so value() and
// hasWholePhone() still see it.
void KeypadForm::addPhoneField(const std::string& number, bool editable) {
    auto* input = addField(Row::Upper, "phone", 11, "请输入手机号");
    input->setVal(number);
    if (editable) return;
    input->blur();
    inputs_.pop_back();
}

VcBoxInput* KeypadForm::addPasswordField(Row row, const std::string& name, const std::string& caption) {
    auto* input = addField(row, name, 8, caption);
    input->setPassword(true);
    return input;
}

void KeypadForm::addNewPasswordFields() {
    addPasswordField(Row::Upper, "password", "请输入8位密码");
    addPasswordField(Row::Middle, "password_comfirm", "请确认密码");
}

void KeypadForm::addCodeField(const std::int64_t& lastCodeTime, Callback requestCode) {
    addField(Row::Middle, "ident", 6, "请输入验证码");
    putSprite("home_remind_logo.png").at(355, middleY() - 54).in(this);
    putLabel("接收短信大约需要30秒", 36, kAccent).anchored(anchor::kLeft).at(380, middleY() - 54).in(this);

    const Vec2 place{810, fieldY(Row::Middle)};
    codeButton_ = putButton("el_ident", std::move(requestCode)).at(place).named("ident_btn").in(this);
    auto* resend = putSprite("el_resend.png").at(place).named("resend").in(this);
    if (!resend) return;
    putBitmapText("el_resend_font", "重新发送").at(102, 84).in(resend);
    auto* countdown = putBitmapText("el_resend_font", "").at(102, 44).in(resend);

    // Holds a reference to the caller's variable, not a copy, so a new time stored there starts
    // the countdown again. Ten seconds after a request 60 - 10 = 50 remain: the button is hidden
    // and "(50s)" is shown.
    const auto count = [this, resend, countdown, &lastCodeTime] {
        const std::int64_t remaining = kResendSeconds - (Client::serverTime() - lastCodeTime);
        codeButton_->setVisible(remaining <= 0);
        resend->setVisible(remaining > 0);
        if (remaining <= 0) return;
        const std::string text = format("(%ds)", static_cast<int>(remaining));
        if (text != countdown->getText()) countdown->setText(text);
    };
    schedule("function", 0, count);
    // Run once at once, so that the button and the countdown are not both visible until the
    // schedule first fires.
    count();
}

void KeypadForm::addHint(Row row, float x, const std::string& text) {
    putLabel(text, 30, kAccent).anchored(anchor::kLeft).at(x, fieldY(row) + kCaptionRise).in(this);
}

void KeypadForm::addLink(const std::string& name, const std::string& text, Vec2 position, Callback onClick) {
    const auto label = putLabel(text, 36, kAccent).node();
    putVeil(kAccent).sized(label->width(), 2).in(label);
    // The area to tap is larger than the text: 36 more on each side and twice the height.
    auto* link = put(VLabelButton::create(label))
                     .sized(label->width() + 72, label->height() * 2)
                     .at(position)
                     .named(name)
                     .in(this);
    link->clickCallback = std::move(onClick);
}

void KeypadForm::addMainButton(const std::string& caption, Callback onClick) {
    mainButton_ =
        putTextButton(caption, "bmf", std::move(onClick)).at(kMiddleX, middleY() - 395).named("confirm").in(this);
    // Gives the new button its first enabled state. A field added after this counts only from the
    // next refresh.
    refresh();
}

void KeypadForm::addCloseButton(Callback onClick) {
    putButton("g_close", std::move(onClick)).at(1606, middleY() + 392).named("close").in(this);
}

void KeypadForm::keyPress(int key) {
    if (key == kEnterKey) return;
    if (key == VcBoxInput::kDeleteKey) {
        // Searched from the end, so with a full phone number and two digits of a code, deleting
        // takes from the code first and reaches the phone only once the code is empty. With every
        // field empty nothing happens.
        const auto backwards = inputs_ | std::views::reverse;
        const auto last = std::ranges::find_if_not(backwards, &VcBoxInput::isEmpty);
        // When all fields are full, a further digit finds no place and is dropped.
        if (last != backwards.end()) (*last)->keyPress(key);
    } else if (const auto next = std::ranges::find_if_not(inputs_, &VcBoxInput::isComplete); next != inputs_.end()) {
        (*next)->keyPress(key);
    }
    refresh();
    // Only a phone field that is still in the list is reported, though a key that went to another
    // field reports it too.
    if (phoneTypedCallback && std::ranges::count(inputs_, field("phone")) > 0) phoneTypedCallback(value("phone"));
}

void KeypadForm::refresh() {
    // All are blurred first, so at most one field is highlighted: the one the next digit will go
    // to.
    for (auto* input : inputs_) input->blur();
    const auto next = std::ranges::find_if_not(inputs_, &VcBoxInput::isComplete);
    if (next != inputs_.end()) (*next)->focus();
    // No field left to fill means the form is complete; a form without fields that take keys
    // counts as complete too.
    if (mainButton_) mainButton_->setEnabled(next == inputs_.end());
    if (codeButton_) codeButton_->setEnabled(hasWholePhone());
}

VcBoxInput* KeypadForm::field(const std::string& name) const {
    return child<VcBoxInput>(name);
}

std::string KeypadForm::value(const std::string& name) const {
    const auto* input = field(name);
    return input ? input->val() : "";
}

std::string KeypadForm::digest(const std::string& name) const {
    return MD5(value(name)).toStr();
}

bool KeypadForm::hasWholePhone() const {
    const auto* phone = field("phone");
    return phone && phone->isComplete();
}

bool KeypadForm::checkPasswordsMatch() const {
    const bool match = value("password") == value("password_comfirm");
    if (!match) toastError("密码输入不一致，请重新输入");
    return match;
}

void KeypadForm::clearCode() {
    if (auto* code = field("ident")) code->reset();
    // Emptying the code makes the form incomplete, so the main button has to be disabled and the
    // highlight moved back.
    refresh();
}

}  // namespace qm
