/*
 * Slides a row of buttons out from its own origin and back, over a box that a stencil reveals. It
 * is built on the first opening. The buttons start one after another but finish together, and the
 * row hides itself only after the closing slide.
 */
#include "navigation/menu/MenuRow.h"

#include "engine/render/ClipStencil.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kWidth = 560;
constexpr float kSpacing = 140;
constexpr float kSlideSeconds = 0.1f;
constexpr float kStagger = kSlideSeconds / 4;

// Scales during what is left of the slide after `turns` staggers.
ActionPtr scaleInTurn(float turns, float scale) {
    // Three turns wait 0.075 seconds and leave 0.025 for scaling. Turns must stay below 4, where
    // no time would be left.
    return sequence(delay(kStagger * turns), scaleTo(kSlideSeconds - kStagger * turns, scale));
}

}  // namespace

MenuRow::MenuRow(std::function<void(const std::string&)> onEntry) : onEntry_(std::move(onEntry)) {
    setVisible(false);
}

void MenuRow::build() {
    // Scaled to be 560 wide, so the box, which starts at -560, is out of sight until it slides in.
    const auto stencil = putSprite("g_bg.png")
                             .anchored(anchor::kLeft)
                             .with([](Sprite& sprite) { sprite.setScale(kWidth / sprite.width()); })
                             .node();
    auto* clipper = put(ClipStencil::create(stencil)).named("clipper").in(this);
    box_ = putGroup().named("box").in(clipper);
    putSprite("m_menu_box.png")
        .anchored(anchor::kLeft)
        .with([](Sprite& sprite) { sprite.setScaleX(std::max(1.f, kWidth / sprite.width())); })
        .in(box_);

    for (const std::string entry : {"mypocket", "mall", "set", "more"}) {
        buttons_.push_back(putButton("m_" + entry, [this, entry] { onEntry_(entry); }).named(entry).in(this));
    }
}

void MenuRow::open() {
    if (!box_) build();
    setVisible(true);
    box_->setPosition(-kWidth, 0);
    box_->runAction(moveTo(kSlideSeconds, {}));

    float slot = 0;
    // Slots 1 to 4 land at 140, 280, 420 and 560; the farthest starts growing first.
    for (Node* button : buttons_) {
        ++slot;
        button->setPosition({});
        button->setScale(0);
        button->runAction(parallel(scaleInTurn(4 - slot, 1), moveTo(kSlideSeconds, {kSpacing * slot, 0})));
    }
}

void MenuRow::close() {
    // Only closing puts an action on the row itself, so this ignores a second close but still lets
    // one interrupt an opening.
    if (hasActions()) return;
    box_->stopAllActions();
    box_->runAction(moveTo(kSlideSeconds, {-kWidth, 0}));

    float turn = 0;
    for (Node* button : buttons_) {
        button->stopAllActions();
        button->runAction(parallel(scaleInTurn(turn++, 0), moveTo(kSlideSeconds, {})));
    }
    runAction(sequence(delay(kSlideSeconds), hide()));
}

}  // namespace qm
