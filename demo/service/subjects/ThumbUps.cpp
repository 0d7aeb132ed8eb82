// The thumb-ups that pupils give one another: one a day to each, and one in return for any received.

#include "base/Text.h"
#include "demo/service/DemoService.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Community.h"

namespace qm::demo {
namespace {

constexpr int kHour = 3600;

// The log that a caller starts with: entries from the content for kDemoUserId, an empty list for
// everyone else.
Json firstLogs(Call& call) {
    Json logs = Json::array();
    if (call.userId() != kDemoUserId) return logs;
    for (const Json& entry : call.content("community/thumbups").elements()) {
        // The size is read before the push, so ids run 1, 2, 3 and can serve as reply_id.
        logs.PushBack({{"id", logs.size() + 1},
                       {"from_user_id", entry["from_user_id"]},
                       {"news_timestamp", call.now() - entry["hours_ago"].asInt() * kHour},
                       {"replyed", entry["replyed"]}});
    }
    return logs;
}

Json& received(Call& call) {
    return call.state("thumbups_received", firstLogs(call));
}

std::string wordAge(int64_t seconds) {
    // Whole hours, cut off rather than rounded: 5400 seconds read as 1 hour, 47 hours as 1 day,
    // and anything under an hour as 0 hours.
    const int hours = static_cast<int>(seconds / kHour);
    return hours < 24 ? format("%d小时前", hours) : format("%d天前", hours / 24);
}

void readLogs(Call& call) {
    Json logs = received(call);
    for (Json& log : logs.elements()) {
        // The sender's name, avatar and level are looked up at each reading, so the log needs to
        // hold only the id.
        const Json sender = rankingRow(call, log["from_user_id"].asInt());
        for (const char* member : {"nickname", "avatar", "level"}) log.at(member) = sender[member];
        log.SetMember("log_id", log["id"]);
        log.SetMember("time_str", wordAge(call.now() - log["news_timestamp"].asInt64()));
    }
    call.answer(logs);
}

void markReturned(Call& call, int senderId) {
    const Json& answered = elementById(received(call), call.intParam("reply_id"));
    if (answered["from_user_id"] != senderId) call.refuse("没有这条记录");
    if (answered["replyed"] != 0) call.refuse("已经回过赞了");
    // One return answers everything from that sender. With logs 1 and 3 from the same pupil, a
    // reply to 1 marks both, and a later reply to 3 is refused above.
    for (Json& log : received(call).elements()) {
        if (log["from_user_id"] == senderId) log.at("replyed") = 1;
    }
}

void giveThumbUp(Call& call) {
    const int id = call.intParam("user_id");
    if (elementById(call.content("community/pupils"), id).isNull()) call.refuse("没有找到这位同学");
    // A reply skips the once-a-day check but is still recorded as today's below, so an ordinary
    // thumb-up to the same pupil is then refused until tomorrow.
    if (call.has("reply_id")) {
        markReturned(call, id);
    } else if (thumbedUpToday(call, id)) {
        call.refuse("今天已经赞过了，明天再来吧");
    }
    call.state("thumbup_days").at(std::to_string(id)) = call.today();
    addTo(call.world("thumbups", Json::object()), std::to_string(id), 1);
    call.include("clan");
}

}  // namespace

int thumbUpsReceived(Call& call, int pupilId) {
    // The caller's count is the length of their log; another pupil's is the number in the content
    // plus the tally kept by giveThumbUp, so 12 and 3 give 15.
    if (pupilId == call.userId()) return received(call).size();
    return elementById(call.content("community/pupils"), pupilId)["thumbups"].asInt() +
           call.world("thumbups", Json::object())[std::to_string(pupilId)].asInt();
}

bool thumbedUpToday(Call& call, int pupilId) {
    // Only the last day is kept for each pupil, so an older entry simply fails to match and needs
    // no clearing.
    return call.state("thumbup_days")[std::to_string(pupilId)] == call.today();
}

void addThumbUps(Subjects& subjects) {
    subjects.read("thumbup_logs", readLogs);
    subjects.action("thumbup", giveThumbUp);
}

}  // namespace qm::demo
