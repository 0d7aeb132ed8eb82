/*
 * Swaps between two child buttons according to the number of time magics owned, so that a refresh
 * leaves just one of them. Both callbacks are looked up at the moment of the tap, so they can be
 * set after creation but must be set before the first tap.
 */
#include "exercise/common/TimeMagicButton.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/AEnhance.h"

namespace qm {
namespace {

int timeMagicsOwned() {
    const int type = Settings::getInstance()->get("marktime")["type"].asInt();
    return Player::me()->getItems()[std::to_string(type)][0]["count"].asInt();
}

void addBadge(Node* button, const char* frame) {
    putSprite(frame).at(button->width() - 20, button->height() - 13).in(button);
}

}  // namespace

void TimeMagicButton::refresh() {
    const int count = timeMagicsOwned();
    count > 0 ? showOwned(count) : showEmpty();
}

void TimeMagicButton::setHighlighted(bool highlighted) {
    // Removing the old flare first keeps repeated calls from stacking several.
    removeChildByName("enhance");
    if (highlighted) put(AEnhance::create(0.1f)).named("enhance").z(-1).in(this);
}

void TimeMagicButton::showOwned(int count) {
    removeChildByName("marktime_empty");
    // Going from 3 to 2 keeps the button and rewrites its label; it is rebuilt only after having
    // been empty.
    if (!child("marktime_magic")) {
        auto* button = putButton("e_marktime", [this] { useCallback(); }).named("marktime_magic").in(this);
        addBadge(button, "e_magic_dot.png");
        putBoldLabel("", 32, {252, 222, 138}).at(103, 110).named("number").in(button)->enableOutline({132, 91, 34}, 5);
    }
    find<Label>("number")->setString(std::to_string(count));
}

void TimeMagicButton::showEmpty() {
    removeChildByName("marktime_magic");
    if (child("marktime_empty")) return;
    addBadge(putButton("e_marktime_empty", [this] { buyCallback(); }).named("marktime_empty").in(this),
             "e_magic_buy.png");
}

}  // namespace qm
