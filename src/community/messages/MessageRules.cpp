/*
 * Sorts messages and their actions into the kinds that the panels switch on. The functions keep no
 * state and read nothing but the Json they are given. Effect names are turned into enum values
 * through small tables and lookUp, and each caller decides what an unknown name means. layoutOf
 * builds on layoutOfAction, which in turn asks attachmentOf first.
 */
#include "community/messages/MessageRules.h"

#include <utility>

#include "base/Text.h"

namespace qm {
namespace {

constexpr int kRealtimeType = 2;

// Both sides are lowered, so "getgem" finds "GetGem". The array's length is deduced, so a new
// effect needs just a new table entry.
template <class T, std::size_t N>
std::optional<T> lookUp(const Json& action, const std::pair<const char*, T> (&effects)[N]) {
    const std::string effect = lowered(action["effect"].view());
    for (const auto& [name, meaning] : effects) {
        if (effect == lowered(name)) return meaning;
    }
    return std::nullopt;
}

}  // namespace

bool isRealtime(const Json& message) {
    return message["type"].asInt() == kRealtimeType;
}

bool playsUnasked(const Json& message) {
    return isRealtime(message) && message["ext"]["realtime"].isTrue();
}

bool isUnread(const Json& message) {
    return message["unread"].asInt() > 0;
}

// The result is a reference, to be used no longer than `message` itself lives.
const Json& actionsOf(const Json& message) {
    return message["ext"]["actions"];
}

Announcement announcementOf(const Json& message) {
    using enum Announcement;
    constexpr std::pair<const char*, Announcement> kEffects[] = {
        {"JoinClan", JoinClan}, {"UpgradeClan", UpgradeClan}, {"DegradeClan", DegradeClan},
        {"QuitClan", QuitClan}, {"Upgrade", Upgrade},
    };
    return lookUp(actionsOf(message)[0], kEffects).value_or(None);
}

std::optional<Attachment> attachmentOf(const Json& action) {
    using enum Attachment;
    constexpr std::pair<const char*, Attachment> kEffects[] = {
        {"GetGem", Gems}, {"GetCoin", Coins}, {"GetIngot", Ingots}};
    return lookUp(action, kEffects);
}

MessageLayout layoutOfAction(const Json& action) {
    using enum MessageLayout;
    constexpr std::pair<const char*, MessageLayout> kEffects[] = {
        {"OpenUrl", Link},       {"ReJoinClan", Rejoin},    {"GotoDressMall", Dress}, {"DoHomework", Homework},
        {"DoPreview", Homework}, {"OpenMini", MiniProgram}, {"OpenPage", Page},
    };
    return attachmentOf(action) ? Attachments : lookUp(action, kEffects).value_or(Plain);
}

// An attachment or a link ends the search at once; other known layouts overwrite one another, and
// unknown effects change nothing. OpenPage, an unknown effect and DoHomework give Homework, while
// OpenPage, GetCoin and OpenUrl give Attachments.
MessageLayout layoutOf(const Json& message) {
    using enum MessageLayout;
    MessageLayout layout = Plain;
    for (const Json& action : actionsOf(message).elements()) {
        const MessageLayout asked = layoutOfAction(action);
        if (asked == Attachments || asked == Link) return asked;
        if (asked != Plain) layout = asked;
    }
    return layout;
}

}  // namespace qm
