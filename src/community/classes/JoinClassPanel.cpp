/*
 * Builds a small form with two text fields and sends "join_banji" with what they hold. willEnter
 * makes the fields and hands their text to apply() at the moment of the tap. The panel closes only
 * when the action is accepted.
 */
#include "community/classes/JoinClassPanel.h"

#include "community/board/BoardParts.h"
#include "services/screen/ScreenKit.h"
#include "ui/text/VTextField.h"

namespace qm {
namespace {

// Three ways lead to typing: a tap on the field, on its background, or on the clear button, which
// empties the text and brings the keyboard back. The lambdas hold the bare field pointer, which is
// good only while the field stays in `box` beside them.
VTextField* addField(Node* box, const std::string& name, const char* caption, const std::string& placeholder, float y) {
    putLabel(caption, 40).anchored(anchor::kRight).at(255, y).in(box);
    auto* background = putSprite("input_bg.png").at(615, y).scaled(0.93f).in(box);
    auto* field =
        put(VTextField::create(placeholder, kRegularFont, 40)).anchored(anchor::kLeft).at(300, y).named(name).in(box);
    field->setTextColor(kBoardBrown);
    field->setPlaceHolderColor({209, 147, 74});
    field->setMaxLength(15);

    onTap(background, [field] { field->attachWithIME(); });
    const auto clear = [field] {
        field->setString("");
        field->attachWithIME();
    };
    putButton("input_clear", clear).at(900, y).named("clear_" + name).in(box);
    return field;
}

}  // namespace

void JoinClassPanel::willLoad() {
    setBackground(kDimmed);
    addDependSheet("board");
}

void JoinClassPanel::willEnter() {
    logPageView("/Quillmoor/join_banji.shtml");
    auto* box = putNineSlice("title_new_box_s9.png", 1060, 320).at(kMiddleX, middleY() + 325).named("box").in(root);
    // Everything below is placed in the box, and the fields are used without a further check.
    if (!box) return;

    // A known real name is offered as the placeholder and not set as the field's text; with none
    // known, the placeholder asks for it.
    const std::string known = Player::me()->getProfile()["realname"].asString();
    auto* name = addField(box, "realname", "真实姓名", known.empty() ? "请输入你的真实姓名" : known, 240);
    auto* number = addField(box, "number", "班号", "请输入班号", 142);
    putTextButton("加入班级", "bm", [=, this] { apply(number->getString(), name->getString()); })
        .at(540, 25)
        .named("join")
        .in(box);
    putCloseButton(this).at(1025, 302).in(box);
    name->attachWithIME();
}

void JoinClassPanel::apply(const std::string& number, const std::string& realName) {
    const auto onAccepted = [this](const Json& result) {
        if (const std::string text = result["success_msg"].asString(); !text.empty()) toastSuccess(text);
        finish();
    };
    actBehindOverlay(this, {{"type", "join_banji"}, {"no", number}, {"realname", realName}}, onAccepted,
                     {.overlay = put(blockingSpinner()).at(0, 350).node()});
}

}  // namespace qm
