/*
 * Builds the home scene's backdrop and logo from a style sheet and sets them moving. The sheet's
 * "animate_type" picks the extra life: "flower" starts showers of leaves, timed and on taps, while
 * "space" gives the craft a RocketFlight. Each leaf is a node that removes itself at the end of
 * its fall, so the showers keep no list of them.
 */
#include "navigation/home/HomeBackground.h"

#include "engine/core/Random.h"
#include "navigation/home/RocketFlight.h"
#include "services/screen/ScreenKit.h"
#include "ui/style/Magician.h"

namespace qm {
namespace {

// Turning over and over, as a leaf does in the air. It never quite thins to nothing.
ActionPtr flutter(float period) {
    // Four of the steps take time, so one cycle lasts half of `period`: with 3.2 each step takes
    // 0.4 s and the cycle 1.6 s. The zero-length steps jump between 0.2 and -0.2, past the widths
    // at which the leaf would vanish.
    const float quarter = period / 8;
    return forever(sequence(scaleTo(quarter, 0.2f, 1), scaleTo(0, -0.2f, 1), scaleTo(quarter, -1, 1),
                            scaleTo(quarter, -0.2f, 1), scaleTo(0, 0.2f, 1), scaleTo(quarter, 1, 1)));
}

RefPtr<Node> makeFallingLeaf(float wait) {
    const float height = screenHeight();
    const Vec2 from{Random::integer(300, 2500), height + 200};
    // The drift to the left grows with the screen: 600 to 900 at a height of 1080, 800 to 1200 at
    // 1440, so the slant of the fall stays the same.
    const Vec2 to{from.x - height * Random::real(600, 900) / 1080, -200};
    const float period = Random::real(1.6f, 3.4f);

    auto holder = putGroup().at(from).rotated(Random::real(-50, 50)).scaled(Random::real(0.8f, 1)).named("leaf").node();
    putSprite(format("hbg_leaf_%d.png", Random::integer(0, 4)))
        .running(sequence(delay(wait), flutter(period)))
        .in(holder);
    // The holder falls and spins while the sprite inside it flutters, which keeps the two motions
    // apart. The callback belongs to the holder and so takes a bare pointer; a RefPtr in it would
    // make the leaf keep itself alive.
    holder->scheduleOnce("leaf_delay", wait, [holder = holder.get(), to, period] {
        holder->runAction(sequence(moveTo(Random::real(3, 8), to), removeSelf()));
        holder->runAction(forever(rotateBy(period, 360)));
    });
    return holder;
}

// A style may leave letters out, hence the null check. The last turn goes back to 0, so repeated
// wiggles never leave a letter tilted.
void wiggleNowAndThen(Node* letter, float firstAfter) {
    if (!letter) return;
    letter->schedule("forever", {.interval = 5.2f, .delay = firstAfter}, [letter] {
        letter->runAction(sequence(rotateTo(0.1f, -5), rotateTo(0.1f, 5), rotateTo(0.1f, -5), rotateTo(0.05f, 0)));
    });
}

}  // namespace

HomeBackground::HomeBackground() : scenery_(put(Layer::create()).in(this)) {
    auto* style = Magician::getInstance("style_homescene.json");
    style->loadChildren(scenery_, "bgs");
    coverScreen(scenery_->child("backdrop"));

    const std::string animation = style->getString("animate_type");
    if (animation == "flower") startLeaves();
    if (auto* craft = scenery_->child("craft"); craft && animation == "space")
        craft->addChild(makeRef<RocketFlight>(*craft));

    const float logoY = middleY() - (screenHeight() <= 1400 ? 60.f : 0.f);
    auto* logo = putGroup(size()).anchored(anchor::kCenter).at(kMiddleX, logoY).in(this);
    style->loadChildren(logo, "logos");
    wiggleNowAndThen(logo->child("w1"), 2.5f);
    wiggleNowAndThen(logo->child("w2"), 2.5f);
    wiggleNowAndThen(logo->child("w3"), 1);
}

void HomeBackground::startLeaves() {
    // Each shower spreads its leaves over 9.9 of the 10 seconds between showers, so they fall
    // almost without a gap. A tap on the crown drops its leaves within one second.
    schedule("leaf", {.interval = 10, .delay = 0.1f}, [this] { dropLeaves(Random::integer(50, 80), 9.9f); });
    auto* crown = putGroup({700, 700}).anchored(anchor::kCenter).at(387, 714).named("tree").in(this);
    onTap(crown, [this] { dropLeaves(Random::integer(16, 24), 1); });
}

void HomeBackground::dropLeaves(int count, float withinSeconds) {
    for (int i = 0; i < count; ++i) scenery_->addChild(makeFallingLeaf(Random::real(0, withinSeconds)));
}

}  // namespace qm
