/*
 * Waits out the intent's delay, then veils the screen and celebrates a gadget on a banner, with
 * its card below and light wheels behind. Everything but the veil hangs in one container, so a
 * single bounce of its scale from 0 to 1 brings the whole picture in. The panel then stays until
 * the confirm button calls finish().
 */
#include "products/arithmetic/KsGetGadgetPanel.h"

#include "products/arithmetic/AdventureParts.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"

namespace qm {

using namespace adventure;

namespace {

constexpr Size kBoardSize{820, 440};  // as wide as the banner's own board
constexpr float kBoardTop = 652;      // where the ribbon's ends stop

}  // namespace

void KsGetGadgetPanel::willEnter() {
    // The stage map passes 1.2 seconds here, so most of the chip's 1.6 second flight can be seen
    // before the veil covers it.
    root->scheduleOnce("delay", intent["delay"].asFloat(), [this] { play(); });
}

void KsGetGadgetPanel::play() {
    AudioManager::getInstance()->playEffect("rainbow.mp3");
    putVeil(kDimmed).named("background").in(root);
    auto* container = putGroup({kScreenWidth, 1000})
                          .anchored(anchor::kCenter)
                          .at(screenCenter())
                          .named("container")
                          .scaled(0)
                          .running(ease(Ease::BounceOut, scaleTo(0.3f, 1)))
                          .in(root);
    addLightWheels(container, "ep_success_rotate2.png", {kMiddleX, 700});
    putSprite("ep_success_banner.png").at(kMiddleX, 630).z(4).in(container);
    // The banner's board is too short for the card: a longer one meets its ribbon and holds the card.
    putNineSlice("ks_get_board_s9.png", kBoardSize.width, kBoardSize.height)
        .anchored(anchor::kTop)
        .at(kMiddleX, kBoardTop)
        .z(4)
        .named("gadget_board")
        .in(container);
    putSprite("ks_word_gadget.png").at(kMiddleX, 718).z(4).in(container);
    // The board runs from y 652 down to 212. The shift of 80 takes the picture from 385 to 465,
    // and z 5 keeps it in front of the board's 4.
    addGadget(putGroup().at(0, 80).z(5).in(container));  // Lifted onto the banner's board.
    putTextButton("确定", "bmf", [this] { finish(); })
        .at(kMiddleX, 100)
        .z(2)
        .named("confirm")
        .scaled(0)
        .running(sequence(scaleTo(0.2f, 1.3f), ease(Ease::ElasticOut, scaleTo(0.8f, 1)), AZoom::create(1.1f, 0.9f)))
        .in(container);
}

void KsGetGadgetPanel::addGadget(Node* container) {
    const Json& gadget = intent["data"];
    // The position counts from 0 but the art from 1: position 0 takes ks_get_bg1.png and the ink
    // of kind 1.
    const int kind = intent["item_index"].asInt() + 1;
    putSprite(format("ks_get_bg%d.png", kind)).at(kMiddleX, 370).named("gadget_card").in(container);
    putProductPicture(gadget["pic"].asString(), intent["image_dir"].asString()).at(kMiddleX, 385).in(container);
    auto* plate = putSprite("ks_name_bg.png").at(kMiddleX, 280).in(container);
    putLabel(gadget["name"].asString(), 36, gadgetInk(kind)).centeredIn(plate);
}

}  // namespace qm
