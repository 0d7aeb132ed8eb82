/*
 * Builds a stage's card from the style's "page_item" and, given an earlier state, plays the change
 * to the present one. The card is first built with its final figures; playChange then sets the bar
 * and labels back and lets actions bring them forward again. When chips have been gained and their
 * picture is on disk, playClaim also sends the picture flying across the screen to the map button.
 */
#include "products/arithmetic/StageCard.h"

#include "data/files/FileServer.h"
#include "products/arithmetic/AdventureParts.h"
#include "products/arithmetic/AdventureRules.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AProgTo.h"
#include "ui/style/Magician.h"

namespace qm::adventure {

namespace {

// A stage without a picture of its chip lends its own, with a chip mark on it.
struct ChipPicture {
    explicit ChipPicture(const Json& stage)
        : standsIn(stage["chip_pic"].view().empty()),
          name(stage[standsIn ? "pic" : "chip_pic"].asString()),
          path(FileServer::getInstance()->getFileByName(name)) {}

    // The order of these three matters: members are initialised as declared, name depends on
    // standsIn, and path depends on name.
    bool standsIn;
    std::string name;
    std::string path;
};

Magician::Params cardParams(const Json& stage, bool showsOpen, int index) {
    const CardState state(stage);
    const ChipPicture chip(stage);
    // The style gets its conditions as text, with an empty string for no.
    const auto flag = [](bool set) { return set ? "T" : ""; };
    Magician::Params params{{"name", stage["name"].asString()},
                            {"card_type", std::to_string(index + 1)},
                            {"opened", flag(showsOpen)},
                            {"current_rounds", std::to_string(state.rounds)},
                            {"rounds", std::to_string(state.allRounds)},
                            {"current_chips", std::to_string(state.chips)},
                            {"chips", std::to_string(state.allChips)},
                            {"action", state.offersChips() ? "get_chip" : ""},
                            {"get_complete", flag(state.isComplete())},
                            {"notice", state.notice()},
                            {"chip_sprite", flag(chip.standsIn)},
                            {"chip_image", chip.path}};
    // Only a picture that is named but not on disk gets an address to load it from.
    if (chip.path.empty() && !chip.name.empty())
        params["chip_url"] = format("%s/%s", entryOf(stage["product_id"].asInt())["image_dir"].asString(), chip.name);
    return params;
}

// The label shows an earlier count for a while.
void holdBack(Label* label, int count, int total, float seconds) {
    if (!label) return;
    // The final text is copied when the action is made, before the next line overwrites it. In the
    // other order the label would keep the earlier count for good.
    label->runAction(after(seconds, [label, text = label->getString()] { label->setString(text); }));
    label->setString(format("%d/%d", count, total));
}

// Two movements add up: the holder drifts to the right while the picture inside it jumps and
// bounces, which gives an arc. The holder then heads for the map button and removes itself after
// 0.8 + 0.2 + 0.6 = 1.6 seconds; the button pulses from 1.5, just as the chip arrives.
void flyChipToMap(Node* screen, Vec2 from, const ChipPicture& chip) {
    auto* holder = putGroup()
                       .at(from)
                       .z(100)
                       .named("flying_chip")
                       .running(sequence(moveBy(0.8f, {150, 0}), delay(0.2f), moveTo(0.6f, {1800, -20}), removeSelf()))
                       .in(screen);
    auto* picture =
        putLocalPicture(chip.name)
            .scaled(0.8f)
            .running(sequence(ease(Ease::Out, moveBy(0.2f, {0, 150})), ease(Ease::BounceOut, moveBy(0.6f, {0, -75})),
                              delay(0.2f), ease(Ease::In, scaleTo(0.8f, 0))))
            .in(holder);
    if (chip.standsIn) putSprite("ks_chip.png").centeredIn(picture);
    if (Node* map = screen->child("map")) map->runAction(sequence(delay(1.5f), thereAndBack(scaleBy(0.1f, 1.2f))));
}

void playClaim(Node* card, const CardState& old, const CardState& now, const ChipPicture& chip, Node* screen) {
    holdBack(card->find<Label>("chip_label"), old.chips, old.allChips, 0.8f);
    if (Node* seal = card->find("get_complete")) {
        // Hidden until the chip has nearly reached the map, then bounced in.
        seal->setScale(0);
        seal->runAction(after(1.5f, [seal] { bounceIn(seal); }));
    }
    // As an action, since the card is not on its page yet.
    card->runAction(call([card, chip, screen, gained = static_cast<long long>(now.chips) - old.chips] {
        const Vec2 from = card->toWorld({250, 360});
        flyChipToMap(screen, from, chip);
        putRisingNumber(format("+%lld", gained)).at(from).in(screen);
    }));
}

void playChange(Node* card, const Json& before, const Json& stage, Node* screen) {
    const CardState old(before);
    const CardState now(stage);
    // The lock is there because buildStageCard draws a newly opened stage as still shut; it fades
    // while it grows and then removes itself.
    if (Node* lock = card->find("lock"); lock && !old.open && now.open)
        lock->runAction(sequence(delay(1), parallel(fadeOut(0.6f), scaleTo(0.6f, 2)), removeSelf()));
    if (auto* bar = card->find<ProgressTimer>("prog")) {
        // Back to the old share, to fill from 0.6 to 1.4 seconds; the round label follows at 1.2.
        bar->setPercentage(old.percent());
        bar->runAction(sequence(delay(0.6f), AProgTo::create(0.8f, now.percent())));
    }
    holdBack(card->find<Label>("round_label"), old.rounds, old.allRounds, 1.2f);
    if (const ChipPicture chip(stage); old.chips < now.chips && !chip.path.empty())
        playClaim(card, old, now, chip, screen);
}

}  // namespace

RefPtr<VButton> buildStageCard(Magician& style, const Json& stage, const Json& before, int index, Node* screen) {
    const CardState state(stage);
    // Shown open only if it was open before as well: a stage that was shut and is now open is
    // built with its lock, which playChange then takes off.
    style.setParams(cardParams(stage, state.open && (before.isNull() || CardState(before).open), index));
    const RefPtr<Node> built = style.loadNode("page_item");
    const RefPtr<VButton> card = dynamic_cast<VButton*>(built.get());
    // A style whose item is not a button gives no card, and loadCard passes the null on.
    if (!card) return nullptr;

    card->setPosition(style.getRepeatPos("page_item_pos", index + 1));
    if (auto* bar = card->find<ProgressTimer>("prog")) bar->setPercentage(state.percent());
    if (auto* claim = card->find<VButton>("get_clip")) claim->setEnabled(state.isClaimable());
    if (!before.isNull()) playChange(card, before, stage, screen);
    return card;
}

void beckon(Node* card) {
    // Two small pulses after each pause of 1.5 seconds. Each goes there and back, so the scale
    // does not creep up over time.
    card->runAction(forever(sequence(delay(1.5f), repeat(thereAndBack(scaleBy(0.2f, 1.02f)), 2))));
}

void flyIn(Node* card, float edgeX) {
    if (!card) return;
    // The place is noted before the card is moved, as it is where the flight ends.
    const Vec2 place = card->position();
    card->setX(edgeX + card->width() / 2);
    // With an edge of 2200, a width of 400 and a place at 600, the card starts at 2400 and rushes
    // to 1500 in 0.11 seconds, then takes 0.5 to settle with a slight overshoot.
    const Vec2 halfway{(card->x() + place.x) / 2, place.y};
    card->runAction(sequence(ease(Ease::Out, moveTo(0.11f, halfway)), ease(Ease::BackOut, moveTo(0.5f, place))));
}

}  // namespace qm::adventure
