/*
 * Builds the pieces that the envelope screens share: decoration, header, headline, captions, links
 * and lists. Heights count from the bottom, so whatever belongs to the top is derived from
 * screenHeight(). Header and headline keep fixed distances from the top edge and so stay clear of
 * each other at any screen height. putRecordList leaves the look of a row and the place of the
 * list to its caller.
 */
#include "rewards/envelope/EnvelopeParts.h"

#include "services/screen/ScreenKit.h"
#include "ui/buttons/VLabelButton.h"

namespace qm {
namespace {

RefPtr<Node> makeBigDigits(const std::string& digits) {
    const auto label = VBitmapLabel::create("hbf", {90, 120});
    label->setBackground("hbf_bg.png", {0, -7});
    label->setText(digits);
    return label;
}

}  // namespace

void addBackdropDecoration(Node* parent) {
    constexpr std::pair<int, Vec2> kDoodles[] = {
        {1, {333, -237}}, {2, {676, -198}}, {3, {1453, -174}}, {1, {1214, -214}}, {4, {1664, -239}}};
    // On a screen 1080 high the first doodle lands at y = -237 + 1080 = 843.
    for (const auto& [number, fromTop] : kDoodles)
        putSprite(format("mp_texture%d.png", number)).at(fromTop + Vec2{0, screenHeight()}).in(parent);
}

void addBottomCorners(Node* parent, const std::string& frame) {
    // The negative x scale mirrors the picture about its right edge, so it reaches inwards from
    // the left border. Both corners stick out of the screen by 2.
    putSprite(frame).anchored(anchor::kBottomRight).at(-2, -2).scaled(-1, 1).in(parent);
    putSprite(frame).anchored(anchor::kBottomRight).at(kScreenWidth + 2, -2).in(parent);
}

void addProfileHeader(Node* parent) {
    const Json& profile = Player::me()->getProfile();
    putAvatar(profile["avatar"].asString()).at(kMiddleX, screenHeight() - 90).in(parent);
    putAvatarFrame(profile["frame"].asString()).at(kMiddleX, screenHeight() - 90).in(parent);
    putBoldLabel(profile["nickname"].asString(), 34, {231, 119, 37}).at(kMiddleX, screenHeight() - 188).in(parent);
}

void addHeadline(Node* parent, const std::vector<std::string>& words) {
    const auto row = VRowLayout::create();
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Odd indexes become digits: of {"抢到", count, "个红包，共"} only the count, at index 1, is
        // drawn big.
        i % 2 ? row->addChild(makeBigDigits(words[i]), 10) : row->addChild(putLabel(words[i], 38, {89, 59, 20}).node());
    }
    put(row).at(kMiddleX, screenHeight() - 275).named("headline").in(parent);
}

void addPlate(Node* parent, const std::string& caption, float y) {
    // The caption is a child of the plate and is centred by the plate's own width, so without a
    // plate there is no caption either.
    if (auto* plate = putSprite("h_boarder_box.png").at(kMiddleX, y).in(parent))
        putLabel(caption, 28, kWalletInk).at(plate->width() / 2, 28).in(plate);
}

void addLink(Node* parent, const std::string& caption, Color color, Vec2 position, float width,
             std::function<void()> onClick) {
    put(VLabelButton::create(putLabel(caption, 34, color).node()))
        .sized(width, 80)
        .at(position)
        .in(parent)
        ->clickCallback = std::move(onClick);
}

Placement<Node> putRecordList(const Json& records, Size view,
                              const std::function<RefPtr<Node>(const Json&, int)>& makeRow) {
    const auto column = VLinearLayout::create();
    int index = 0;
    // Rows are numbered from 0 in the order of the records, which lets a row show its rank.
    for (const Json& record : records.elements()) column->addChild(makeRow(record, index++), 10);

    const auto list = putScrollColumn(column, view, 10, 20).anchored(anchor::kCenter).named("records").node();
    list->setBounceEnabled(true);
    return put<Node>(list);
}

}  // namespace qm
