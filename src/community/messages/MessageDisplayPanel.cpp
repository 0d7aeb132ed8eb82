/*
 * Takes unread realtime messages from the player one at a time and plays each as a full effect or,
 * when it announces nothing known, as a toast. Each call of display starts one message and marks
 * it read. endPlay then clears the playing state and tells the owner, who calls display again for
 * the next.
 */
#include "community/messages/MessageDisplayPanel.h"

#include "community/effects/UpgradeClanEffect.h"
#include "community/effects/UpgradeEffect.h"
#include "community/messages/MessageRules.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The shape of "data" depends on the announcement: a clan's rise or fall holds "old" and "new",
// while joining and quitting use the whole of it as the clan. Null tells play to fall back on a
// toast.
RefPtr<MessageEffect> makeEffect(const Json& message) {
    using enum ClanEffectKind;
    const Json& data = actionsOf(message)[0]["data"];
    switch (announcementOf(message)) {
        case Announcement::UpgradeClan: return UpgradeClanEffect::create(Promote, data["old"], data["new"]);
        case Announcement::DegradeClan: return UpgradeClanEffect::create(Demote, data["old"], data["new"]);
        case Announcement::JoinClan: return UpgradeClanEffect::create(Join, {}, data);
        case Announcement::QuitClan: return UpgradeClanEffect::create(Leave, data, data);
        case Announcement::Upgrade: return UpgradeEffect::create(data["new_level"].asInt());
        case Announcement::None: break;
    }
    return nullptr;
}

}  // namespace

bool MessageDisplayPanel::init(Scope scope) {
    scope_ = scope;
    auto* touches = addTouchListener(true);
    touches->onBegan = [this](Touch&) { return child("effect") != nullptr; };
    touches->onEnded = [this](Touch&) {
        if (auto* effect = child<MessageEffect>("effect")) effect->hide();
    };
    return true;
}

bool MessageDisplayPanel::display() {
    const Json message = takeNext();
    playing_ = !message.isNull();
    if (!playing_) return false;
    play(message);
    Player::me()->viewMessageLocal(message["id"].asInt());
    return true;
}

Json MessageDisplayPanel::takeNext() {
    for (const Json& message : Player::me()->getMessages().elements()) {
        const bool inScope = scope_ == Scope::All ? isRealtime(message) : playsUnasked(message);
        // The id is recorded before the unread test, so a message in scope that was already read
        // when first seen is passed over later as well.
        if (inScope && takenIds_.insert(message["id"].asInt()).second && isUnread(message)) return message;
    }
    return {};
}

void MessageDisplayPanel::play(const Json& message) {
    if (const auto effect = makeEffect(message)) {
        // A toast's timer may still be pending, and would end this effect early.
        unschedule("effect now");
        effect->effectEndCallback = [this] { endPlay(); };
        put(effect).named("effect").in(this);
    } else {
        toastSuccess(message["body"].asString());
        scheduleOnce("effect now", 1, [this] { endPlay(); });
    }
}

void MessageDisplayPanel::endPlay() {
    playing_ = false;
    // playing_ is cleared first, so the callback may call display and start the next message. The
    // copy keeps the function alive should the callback replace effectEndCallback.
    if (const auto callback = effectEndCallback) callback();
}

}  // namespace qm
