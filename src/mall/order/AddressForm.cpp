/*
 * Lays out the receiver, mobile and address fields and hands their text to the subclass's submit.
 * A subclass calls addForm on entering, which fills fields_; closeKeyboard relies on those
 * pointers and so must come later.
 */
#include "mall/order/AddressForm.h"

#include "services/screen/ScreenKit.h"
#include "ui/text/VTextField.h"

namespace qm {
namespace {

struct Row {
    const char* name;
    const char* caption;
    const char* placeholder;
    Vec2 captionPosition;
    int maxLength;
};

constexpr Row kReceiver{"receiver", "收 件 人", "请输入收件人姓名", {200, 335}, 15};
constexpr Row kMobile{"mobile", "联系方式", "请输入联系方式", {180, 235}, 15};
constexpr Row kAddress{"address", "收件地址", "请输入你的收件地址（详细到门牌号）", {180, 135}, 40};

// The caption's y places the whole row, and the three rows lie 100 apart. The row's name is also
// the field's node name, and gives the clear button names such as "clear_mobile".
VTextField* addRow(Node* box, const Row& row, const std::string& text) {
    const float y = row.captionPosition.y;
    putLabel(row.caption, 36).anchored(anchor::kLeft).at(row.captionPosition).in(box);
    auto* well = putSprite("mall_input_bg.png").at(795, y).in(box);

    auto* field = put(VTextField::create(row.placeholder, kRegularFont, 36))
                      .sized(800, 60)
                      .anchored(anchor::kLeft)
                      .at(404, y)
                      .named(row.name)
                      .in(box);
    field->setTextColor({153, 96, 28});
    field->setPlaceHolderColor({209, 147, 74});
    field->setMaxLength(row.maxLength);
    field->setString(text);

    // Emptying a field also opens the keyboard on it, so that typing can go on at once.
    const auto clear = [field] {
        field->setString("");
        field->attachWithIME();
    };
    putButton("input_clear", clear).at(854, 42).named(format("clear_%s", row.name)).in(well);
    return field;
}

}  // namespace

void AddressForm::willLoad() {
    addDependTexture("mall.plist", "mall.png");
    setBackground(kDimmed.withAlpha(220));
}

void AddressForm::addForm(const Address& initial, const std::string& buttonCaption) {
    auto* box = putNineSlice("title_new_box_s9.png", 1440, 450).at(kMiddleX, middleY() + 266).named("box").in(root);
    if (auto* plate = putSprite("boxt_title_bg.png").at(kMiddleX, middleY() + 475).in(root)) {
        putBitmapText("boxt_tf", "收件人信息").at(plate->width() / 2, 72).in(plate);
    }
    // The order matters: onSubmit reads the fields by index into the members of Address, which are
    // receiver, mobile, address.
    fields_ = {addRow(box, kReceiver, initial.receiver), addRow(box, kMobile, initial.mobile),
               addRow(box, kAddress, initial.address)};

    const auto onSubmit = [this] {
        submit({fields_[0]->getString(), fields_[1]->getString(), fields_[2]->getString()});
    };
    putTextButton(buttonCaption, "bm", onSubmit).at(720, 25).in(box);
    putCloseButton(this).at(1650, middleY() + 480).in(root);

    // When all three are filled, the keyboard opens on the receiver. With only the receiver known,
    // it opens on the mobile.
    const auto empty =
        std::ranges::find_if(fields_, [](const VTextField* field) { return field->getString().empty(); });
    (empty != fields_.end() ? *empty : fields_.front())->attachWithIME();
}

void AddressForm::closeKeyboard() {
    for (auto* field : fields_) field->detachWithIME();
}

}  // namespace qm
