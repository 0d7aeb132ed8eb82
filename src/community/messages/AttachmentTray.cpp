/*
 * Lays out a message's attachments in slots and animates their collection. The constructor fills
 * the slots and parcels_ for an unread message, or shows empty slots and the collected mark for a
 * read one. A tap only runs collectCallback; the owner then answers with allowRetry() or payOut().
 * payOut() sends each parcel through fly() and land(), and land() reports the amount to the menu.
 */
#include "community/messages/AttachmentTray.h"

#include <utility>

#include "engine/text/CharMapLabel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kAmountScale = 0.8435f;
constexpr float kAmountMargin = 14;
constexpr float kFlightSeconds = 0.4f;

// `counterX` is where the icon flies to, `gainX` where the "+" amount rises beside it.
struct Currency {
    const char* member;  // of an action, and of "menu_award"
    const char* icon;
    const char* iconName;
    const char* slotName;
    float counterX;
    float gainX;
};

// The kind's value is the index into the table, so the rows must keep the order of Attachment, and
// a new kind needs its row at the matching place.
const Currency& currencyOf(Attachment kind) {
    static constexpr Currency kCurrencies[] = {
        {"gems", "msg_gem.png", "spriteGem", "gemBg", 1065, 1185},
        {"coins", "msg_coin.png", "spriteCoin", "coinBg", 1360, 1470},
        {"ingots", "msg_ingot.png", "spriteIngots", "ingotBg", 400, 550},
    };
    return kCurrencies[static_cast<int>(kind)];
}

Vec2 counterOf(Attachment kind) {
    return {currencyOf(kind).counterX, screenHeight() - 50};
}

// The font image starts at '*', so it can hold the '*' and '+' of the patterns as well as the
// digits, which come later in ASCII.
Placement<CharMapLabel> putAmount(const char* pattern, int amount) {
    return put(CharMapLabel::create("message_num_font.png", {32, 32}, '*')).with([&](CharMapLabel& label) {
        label.setString(format(pattern, amount));
    });
}

Vec2 buttonPlace(const Node* tray) {
    return {850, tray ? tray->height() / 2 - 10 : 0};
}

}  // namespace

AttachmentTray::AttachmentTray(const Json& message) {
    // Slots go from left to right at 560, 780, 1000 and so on, one for each action, even if it is
    // no attachment.
    Vec2 slot{560, middleY() - 200};
    tray_ = putSprite("msg_ext_bg.png").at(kMiddleX, slot.y).in(this);
    for (const Json& action : actionsOf(message).elements()) {
        addSlot(action, slot, isUnread(message));
        slot.x += 220;
    }
    isUnread(message) ? addGetButton() : showCollected();
}

void AttachmentTray::addSlot(const Json& action, Vec2 position, bool filled) {
    auto* slot = putSprite("msg_item_bg.png").at(position).z(2).in(this);
    const auto kind = attachmentOf(action);
    // The empty slot stays as it is if the action is no known attachment or the message has been
    // read.
    if (!slot || !kind || !filled) return;

    const Currency& currency = currencyOf(*kind);
    slot->setName(currency.slotName);
    Parcel& parcel = parcels_[*kind];
    parcel.amount = action[currency.member].asInt();
    parcel.icon = putSprite(currency.icon).at(position).z(2).named(currency.iconName).in(this);
    parcel.label = putAmount("*%d", parcel.amount)
                       .scaled(kAmountScale)
                       .anchored(anchor::kLeft)
                       .at(position + Vec2{0, 20 - slot->height() / 2})
                       .z(3)
                       .named(std::string(currency.slotName) + "num")
                       .in(this);
    // The amount fills the slot's right half from its middle; a long one narrows to stay clear of the rim.
    const float room = slot->width() / 2 - kAmountMargin;
    // For a slot 200 wide the room is 86. A label 128 wide would take 108 at the usual scale, so
    // it is set to 86 / 128, about 0.67.
    if (parcel.label && parcel.label->width() * kAmountScale > room)
        parcel.label->setScale(room / parcel.label->width());
}

void AttachmentTray::addGetButton() {
    const auto ask = [this] {
        // Set before the callback runs, so that a second tap cannot ask again while the first is
        // pending.
        if (!std::exchange(collecting_, true) && collectCallback) collectCallback();
    };
    putButton("msg_get", ask).at(buttonPlace(tray_)).named("get").in(tray_);
}

void AttachmentTray::showCollected() {
    putBoldLabel("已领取", 34, {177, 177, 177}).at(buttonPlace(tray_)).in(tray_);
}

void AttachmentTray::payOut() {
    if (tray_) tray_->removeChildByName("get");
    showCollected();
    float wait = 0;
    for (const auto& entry : parcels_) {
        // Starts are 0.2 s apart and each landing follows its own start by the flight time: three
        // parcels start at 0, 0.2 and 0.4 s and land at 0.4, 0.6 and 0.8 s. The entry is captured
        // by value, so the steps do not depend on the loop variable.
        runAction(sequence(after(wait, [this, entry] { fly(entry.first, entry.second); }),
                           after(kFlightSeconds, [this, entry] { land(entry.first, entry.second.amount); })));
        wait += 0.2f;
    }
}

void AttachmentTray::fly(Attachment kind, const Parcel& parcel) {
    // Only the flight is skipped; land() is timed separately in payOut(), so the amount still
    // reaches the menu.
    if (!parcel.icon || !parcel.label) return;
    parcel.label->setScale(0);
    putBurst("thum_tail.plist")
        .at(parcel.icon->position())
        .scaled(0.5f)
        .with([](ParticleSystem& trail) {
            trail.setGravity({-300, -440});
        })
        .running(sequence(moveTo(kFlightSeconds, counterOf(kind)), scaleTo(0.2f, 0), removeSelf()))
        .in(this);
    parcel.icon->runAction(
        sequence(moveTo(kFlightSeconds, counterOf(kind)), parallel(scaleTo(0.5f, 2), fadeOut(0.5f))));
}

void AttachmentTray::land(Attachment kind, int amount) {
    const Currency& currency = currencyOf(kind);
    putBurst("explode.plist", {.particles = 300, .speed = 300})
        .at(counterOf(kind))
        .scaled(0.5f)
        .with([](ParticleSystem& burst) { burst.setDuration(0.3f); })
        .in(this);
    putAmount("+%d", amount)
        .at(currency.gainX, screenHeight() - 150)
        .scaled(0)
        .running(sequence(scaleTo(0.2f, kAmountScale), parallel(fadeOut(1.5f), moveBy(1.5f, {0, 100}))))
        .in(this);
    // The menu has no counter for ingots.
    if (kind == Attachment::Ingots) return;
    // The member name doubles as the event's key: 50 coins go out as "coins" with 50.
    VEventDispatcher::getInstance()->dispatchEvent("menu_award", {{currency.member, amount}});
}

}  // namespace qm
