/*
 * Draws the award box with its gems and gives each stage of the opening its own method. The
 * methods only start actions or effects and return, so the waits between the stages are up to the
 * caller. The constructor builds the box, picture and figure in advance, scaled to nothing until
 * appear and showGems bring them up.
 */
#include "exercise/review/TrainAwardBox.h"

#include "exercise/common/ResultParts.h"
#include "exercise/review/TreasureBox.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

constexpr Vec2 kHeart{100, 0};
constexpr float kFigureScale = 0.6748f;

ActionPtr floatForever() {
    return forever(thereAndBack(moveBy(2.5f, {0, 20})));
}

// Waits 2.2 seconds, swells to 1.4 and settles at scale, 2.9 seconds in all.
void popUpLater(Node* node, float scale) {
    if (node) node->runAction(sequence(delay(2.2f), scaleTo(0.2f, 1.4f), ease(Ease::BounceOut, scaleTo(0.5f, scale))));
}

}  // namespace

TrainAwardBox::TrainAwardBox(int gems) {
    setSize({150, 150});
    setAnchor(anchor::kCenter);
    setRotation(-5);
    setScale(0);
    setVisible(false);

    putSprite("ep_result_bean_bg.png").at(kHeart).z(3).running(AZoom::create(1.1f, 0.9f)).in(this);
    box_ = putSprite("trp_box1.png").at(110, 40).rotated(5).named("boxClose").z(4).in(this);
    putSprite("trp_award_label.png").at(100, 110).z(4).in(this);
    // The floating runs from the start and only moves the node, so it goes on undisturbed while
    // showGems scales it.
    gemPicture_ =
        putSprite("ep_result_beans.png").at(54, 40).scaled(0).named("gemPic").z(4).running(floatForever()).in(this);
    for (const Vec2 place : {Vec2{0, 30}, Vec2{200, 30}, Vec2{120, 0}})
        put(AStarFlash::create(1)).at(place).z(4).in(this);
    gemCount_ =
        putResultFigure(format("*%d", gems)).at(132, 35).scaled(0).named("gems").z(4).running(floatForever()).in(this);
}

void TrainAwardBox::appear() {
    setVisible(true);
    runAction(sequence(scaleTo(0.2f, 1.4f), ease(Ease::ElasticOut, scaleTo(0.6f, 1))));
}

void TrainAwardBox::shakeOpen() {
    if (box_) box_->runAction(shakeBoxOpen("trp_box%d.png", 5, 0.2f));
}

void TrainAwardBox::burst() {
    // The width of 150 set in the constructor gives 0.75 here.
    addBoxBurst(this, kHeart, width() / 200, 5);
}

void TrainAwardBox::showGems() {
    popUpLater(gemCount_, kFigureScale);
    popUpLater(gemPicture_, 1);
}

void TrainAwardBox::sparkle() {
    putBurst("e_enhance_explode.plist").scaled(0.3f).at(kHeart).z(3).in(this);
}

}  // namespace qm
