/*
 * Plays the unasked messages one after another: the end of each effect calls display() again,
 * which closes the panel once the player has nothing left to show.
 */
#include "community/messages/MessageAutoPanel.h"

#include <algorithm>

#include "community/messages/MessageDisplayPanel.h"
#include "community/messages/MessageRules.h"
#include "data/player/Player.h"
#include "engine/scene/Put.h"

namespace qm {

// Tells whether at least one message is unasked, unread and has an announcement; an empty list
// gives false.
bool MessageAutoPanel::hasMessage() {
    return std::ranges::any_of(Player::me()->getMessages().elements(), [](const Json& message) {
        return playsUnasked(message) && isUnread(message) && announcementOf(message) != Announcement::None;
    });
}

void MessageAutoPanel::willEnter() {
    player_ = put(MessageDisplayPanel::create(MessageDisplayPanel::Scope::UnaskedOnly)).in(root);
    // Set before the first display(), so that the end of the first effect already leads on.
    player_->effectEndCallback = [this] { display(); };
    display();
}

bool MessageAutoPanel::display() {
    if (player_->display()) return true;
    finish();
    return false;
}

}  // namespace qm
