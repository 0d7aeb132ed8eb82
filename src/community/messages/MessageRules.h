#pragma once

#include <optional>

#include "base/Json.h"

/// What a message of Player::getMessages is and asks for. Effects are compared without regard to case.
namespace qm {

/// A realtime message is played as an effect and never listed.
bool isRealtime(const Json& message);
/// A realtime message that is to be played without the pupil asking for it.
bool playsUnasked(const Json& message);
bool isUnread(const Json& message);
const Json& actionsOf(const Json& message);

/// What a realtime message announces by its first action.
enum class Announcement { None, JoinClan, UpgradeClan, DegradeClan, QuitClan, Upgrade };
Announcement announcementOf(const Json& message);

enum class Attachment { Gems, Coins, Ingots };
std::optional<Attachment> attachmentOf(const Json& action);

/// What stands below a message's body.
enum class MessageLayout { Plain, Attachments, Link, Rejoin, Dress, Homework, MiniProgram, Page };
/// Plain for an effect that is not known.
MessageLayout layoutOfAction(const Json& action);
/// That of the first attachment or link, or else of the last known action.
MessageLayout layoutOf(const Json& message);

}  // namespace qm
