/*
 * Builds a chapter tile from a style that is filled with the pupil's stars, clovers and progress,
 * then adds the pack controls at the places that the style gives. Presses in those controls reach
 * the tile's own callbacks through forwarding lambdas, and the down key moves the focus from the
 * tile to the pack's button.
 */
#include "navigation/stages/chapters/CategoryItem.h"

#include <cmath>

#include "engine/scene/Put.h"
#include "framework/Keys.h"
#include "navigation/stages/chapters/PackageControls.h"
#include "ui/style/Magician.h"

namespace qm {
namespace {

// The values are strings, so the completed flag becomes "T" or an empty string.
Magician::Params styleParams(int styleNo, const Json& chapter) {
    const auto number = [](const Json& value) { return std::to_string(value.asInt()); };
    const Json& me = chapter["me"];
    return {{"name", chapter["name"].asString()},
            {"me_star", number(me["stars"])},
            {"total_star", number(chapter["stars"])},
            {"me_clover", number(me["clovers"])},
            {"no", number(chapter["no"])},
            {"style_no", std::to_string(styleNo)},
            {"completed", me["completed"].isTrue() ? "T" : ""}};
}

}  // namespace

CategoryItem::CategoryItem(int styleNo, const Json& chapter) : categoryId(chapter["id"].asInt()) {
    setSize({442, 634});
    auto* style = Magician::getInstance("style_category_item.json");
    style->setParams(styleParams(styleNo, chapter));
    style->loadChildren(this, "nodes");
    fitName();
    showCover(false);
    addPackageControls(style->getPos("download_pos"), style->getPos("download_label_pos"));
    keyPressCallback = [this](int key) { return onKey(key); };
}

// A line of the name counts as 48 high. A label of 96 has 2 lines and stretches the plate to 1.8;
// a single line leaves it alone.
void CategoryItem::fitName() {
    auto* label = child("name_label");
    if (!label) return;
    if (auto* plate = child("name_bg")) {
        const float lines = std::floor(label->height() / 48);
        if (lines < 2) return;
        plate->setScaleY(lines * 0.9f);
        plate->setPosition(width() / 2, 470);
    } else if (label->height() > 170) {
        label->setY(label->y() + 30);
    }
}

void CategoryItem::addPackageControls(Vec2 button, Vec2 label) {
    auto* controls = put(PackageControls::create(categoryId, {button, label})).z(1).in(this);
    // Null means that packs are switched off. Otherwise the lambdas look up the tile's callbacks
    // at press time, so the owner may set them after construction.
    if (!controls) return;
    controls->startCallback = [this] { startCallback ? startCallback() : void(); };
    controls->resumeCallback = [this] { resumeCallback ? resumeCallback() : void(); };
    controls->detailCallback = [this] { detailCallback ? detailCallback() : void(); };
}

bool CategoryItem::onKey(int key) {
    if (key != KEY_DPAD_DOWN) return false;
    if (auto* button = find<VButtonBase>("btn")) button->focus();
    return true;
}

void CategoryItem::triggerPress() {
    showCover(true);
}

void CategoryItem::triggerPressEnd() {
    showCover(false);
}

void CategoryItem::showCover(bool shown) {
    if (auto* cover = child("cover")) cover->setVisible(shown);
}

}  // namespace qm
