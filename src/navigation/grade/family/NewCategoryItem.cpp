/*
 * Draws one chapter as a box with a name, and a badge once it is completed. The constructor fixes
 * the resting width from the name; setIsCurrent then switches between the two looks by running
 * arrange again and adding or removing the pack's controls. The parent row has to be laid out
 * again after that, since the width changes.
 */
#include "navigation/grade/family/NewCategoryItem.h"

#include "navigation/stages/chapters/PackageControls.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kHeight = 135;
constexpr float kGap = 10;
constexpr float kRoomForControls = 85;

}  // namespace

NewCategoryItem::NewCategoryItem(const Json& chapter) : categoryId(chapter["id"].asInt()) {
    putNineSlice("ns_cbox_normal.png", 0, kHeight).named("box").in(this);
    const auto* label = putLabel(chapter["name"].asString(), 32).named("name").in(this);
    if (chapter["me"]["completed"].isTrue()) putSprite("ns_passed.png").named("passed").in(this);
    // A name 200 wide gives 270 with the gap; one 80 wide is held at the minimum, 170.
    restingWidth_ = std::max(label->width() + 60, 160.f) + kGap;
    arrange();
}

void NewCategoryItem::setIsCurrent(bool current) {
    // Keeps a repeated call from adding a second set of controls.
    if (current == isCurrent_) return;
    isCurrent_ = current;
    // Comes before the controls, which are placed from the widened size.
    arrange();
    current ? addPackageControls() : removeChildByName("package");
}

void NewCategoryItem::arrange() {
    setSize({restingWidth_ + (isCurrent_ ? kRoomForControls : 0), kHeight});
    const Vec2 lift{0, isCurrent_ ? 10.f : 0.f};
    if (auto* box = child("box")) {
        // The gap belongs to the item but not to its box, which keeps neighbours apart.
        box->setSize({width() - kGap, kHeight});
        box->setPosition(center() + lift);
    }
    child("name")->setPosition(center() + lift - Vec2{isCurrent_ ? 35.f : 0.f, 0});
    child("name")->setColor(isCurrent_ ? Color{255, 254, 242} : Color{255, 209, 134});
    if (auto* passed = child("passed")) passed->setPosition(Vec2{width() - 20, kHeight - 10} + lift);
}

void NewCategoryItem::addPackageControls() {
    const float x = width() - 70;
    const PackageControls::Look look{{x, kHeight / 2 + 15}, {x, 30}, "ns_cad_", 0.7f};
    if (auto* controls = put(PackageControls::create(categoryId, look)).named("package").in(this)) {
        controls->startCallback = startCallback;
        controls->resumeCallback = resumeCallback;
        controls->detailCallback = detailCallback;
    }
}

}  // namespace qm
