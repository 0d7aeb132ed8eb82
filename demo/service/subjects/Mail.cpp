// The mailbox: letters, their attachments, and the announcements that the app plays as effects.

#include <algorithm>

#include "demo/service/DemoService.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Community.h"

namespace qm::demo {
namespace {

constexpr int kSecondsPerDay = 86400;

// A letter that names no type or unread state becomes type 1 and unread. Its age is turned into a
// negative offset in seconds: 2 days ago is -172800.
Json toMessage(Call& call, const Json& letter, int id) {
    Json message{{"id", id},
                 {"type", letter["type"].asInt(1)},
                 {"unread", letter["unread"].asInt(1)},
                 {"create_time", call.dateTime(-letter["days_ago"].asInt() * kSecondsPerDay)},
                 {"ext", {{"realtime", letter["realtime"].isTrue()}, {"actions", letter["actions"]}}}};
    // Copied only where the letter has them, so that announcements, which have none of these, do
    // not carry blank members.
    for (const char* member : {"sender", "title", "body", "html"}) {
        if (letter.has(member)) message.at(member) = letter[member];
    }
    return message;
}

// Letters can be taken out, so a new one is numbered after the last.
int nextId(const Json& messages) {
    int last = 0;
    for (const Json& message : messages.elements()) last = std::max(last, message["id"].asInt());
    return last + 1;
}

Json& mailbox(Call& call) {
    Json& messages = call.state("messages");
    // Being an array is the sign that the first letters were delivered. A mailbox emptied by
    // withdrawLetters is still an array and is not filled again.
    if (messages.isArray()) return messages;
    messages = Json::array();
    const auto deliver = [&](const char* bundle) {
        for (const Json& letter : call.content("community/mail")[bundle].elements()) {
            messages.PushBack(toMessage(call, letter, nextId(messages)));
        }
    };
    if (call.userId() != 0) deliver("for_everyone");
    if (call.userId() == kDemoUserId) deliver("for_demo_pupil");
    return messages;
}

void readMessages(Call& call) {
    const Json& messages = mailbox(call);
    const auto unreads = std::ranges::count_if(messages.elements(), [](const Json& one) { return one["unread"] != 0; });
    call.answer({{"messages", messages}, {"unreads", unreads}});
}

void collect(Call& call) {
    Json* message = findById(mailbox(call), call.intParam("message_id"));
    if (!message) call.refuse("没有这条消息");
    // The unread mark also guards the attachments: it is cleared before they are granted, and a
    // second request for the same letter ends here.
    if ((*message)["unread"] == 0) call.refuse("已经领取过了");
    message->at("unread") = 0;
    for (const Json& action : (*message)["ext"]["actions"].elements()) {
        call.grant({.coins = action["coins"].asInt(), .gems = action["gems"].asInt()});
    }
    call.include("messages");
}

// An id that is not in the mailbox is passed over, where collect would refuse it.
void markRead(Call& call, const Json& data) {
    if (Json* message = findById(mailbox(call), data["id"].asInt())) message->at("unread") = 0;
}

void announceNewLevel(Call& call) {
    const int level = call.profile()["level"].asInt();
    // Without a stored level the current one is taken as the starting point, so the first call
    // announces nothing. Going from 3 to 5 gives a single announcement, with new_level 5. The
    // level is stored even when announcements are turned off, so turning them on does not bring up
    // old ones.
    const int before = std::exchange(call.state("announced_level", level), level).asInt();
    if (level > before && call.content("community/mail")["announces_levels"].isTrue()) {
        announce(call, "Upgrade", {{"new_level", level}});
    }
}

void refresh(Call& call) {
    announceNewLevel(call);
    if (call.has("messages")) call.include("messages");
}

}  // namespace

// An announcement is kept as a letter of type 2 with its effect as the first action, which is
// where both withdraw functions look for it.
void announce(Call& call, const std::string& effect, Json data) {
    const Json action{{"effect", effect}, {"data", std::move(data)}};
    const Json letter{{"type", 2}, {"realtime", true}, {"actions", Json::array({action})}};
    Json& messages = mailbox(call);
    messages.PushBack(toMessage(call, letter, nextId(messages)));
    call.include("messages");
}

// Matching messages stay in the mailbox and are only marked read, whereas withdrawLetters takes
// them out.
void withdrawAnnouncements(Call& call, const std::string& effect) {
    bool withdrawn = false;
    for (Json& message : mailbox(call).elements()) {
        if (message["unread"] == 0 || message["ext"]["actions"][0]["effect"] != effect) continue;
        message.at("unread") = 0;
        withdrawn = true;
    }
    if (withdrawn) call.include("messages");
}

void withdrawLetters(Call& call, const std::string& effect) {
    Json& messages = mailbox(call);
    bool withdrawn = false;
    // Runs from the end because erasing moves the later elements down: with 2 erased, the old 3
    // becomes 2, but it has already been looked at. Messages of type 2 are left alone here.
    for (int i = messages.size() - 1; i >= 0; --i) {
        if (messages[i]["type"] == 2 || messages[i]["ext"]["actions"][0]["effect"] != effect) continue;
        messages.eraseElement(i);
        withdrawn = true;
    }
    if (withdrawn) call.include("messages");
}

void addMail(Subjects& subjects) {
    subjects.read("messages", readMessages);
    subjects.action("view_message", collect);
    subjects.onRecord("view_message", markRead);
    subjects.onSync(refresh);
    subjects.onLogin([](Call& call) {
        announceNewLevel(call);
        call.include("messages");
    });
}

}  // namespace qm::demo
