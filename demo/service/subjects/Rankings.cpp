// The clans, the top players and the profile cards. A pupil's stars decide which clan is theirs.

#include <algorithm>

#include "base/Text.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Community.h"

namespace qm::demo {
namespace {

int clanIdFor(Call& call, const Json& pupil) {
    int id = 1;
    for (const Json& clan : call.content("community/clans").elements()) {
        if (pupil["stars"].asInt() >= clan["stars"].asInt()) id = clan["id"].asInt();
    }
    return id;
}

// The id of the caller's clan; 0 for a pupil who has lost their place. A new pupil has one from the start, in the
// clan that their stars decide, so that nobody is told they stayed away before they could.
Json& ownClanId(Call& call) {
    Json& id = call.state("clan");
    if (id.isNull()) id = call.userId() == 0 ? 0 : clanIdFor(call, call.profile());
    return id;
}

Json describeClan(Call& call, int id) {
    const Json& clan = elementById(call.content("community/clans"), id);
    if (clan.isNull()) return {{"id", 0}};
    const Json& next = elementById(call.content("community/clans"), id + 1);
    return {{"id", id},
            {"type", id},
            {"level", id},
            {"name", clan["name"]},
            {"next_name", next["name"].asString("已到顶峰")},
            {"next_stars", next["stars"].asInt(clan["stars"].asInt())}};
}

// The caller and the other pupils of that clan, or of every clan for 0.
Json rowsOf(Call& call, int clanId) {
    Json rows = Json::array();
    for (const Json& pupil : call.content("community/pupils").elements()) {
        if (clanId == 0 || clanIdFor(call, pupil) == clanId) rows.PushBack(rankingRow(call, pupil["id"].asInt()));
    }
    if (call.userId() != 0) rows.PushBack(rankingRow(call, call.userId()));
    rank(rows);
    return rows;
}

void readClan(Call& call) {
    const int id = ownClanId(call).asInt();
    Json clan = describeClan(call, id);
    clan.at("me_thumbups") = thumbUpsReceived(call, call.userId());
    if (id != 0) {
        clan.at("members") = rowsOf(call, id);
        clan.at("notice") = "星星攒够就能进阶";
        clan.at("update_notice") = "每次闯关结束后，部落和排名都会更新";
    }
    call.answer(clan);
    call.addItem("top_players", rowsOf(call, 0));
    call.include("banjis");
}

// Once the pupil is in a clan again, neither the news that they left nor the letter that calls them back is so.
void withdrawNewsOfLeaving(Call& call) {
    withdrawAnnouncements(call, "QuitClan");
    withdrawLetters(call, "ReJoinClan");
}

void joinClan(Call& call) {
    ownClanId(call) = clanIdFor(call, call.profile());
    withdrawNewsOfLeaving(call);
    call.result() = describeClan(call, ownClanId(call).asInt());
    call.include("clan");
}

// A pupil without a clan is taken (back) into the one that their stars decide as soon as they play, so that the
// board tells only a pupil who stays away that their place has gone. It goes unannounced, so that no news waits
// in front of the stage map's replay.
void comeBack(Call& call, const Json&) {
    if (ownClanId(call).asInt() != 0) return;
    ownClanId(call) = clanIdFor(call, call.profile());
    withdrawNewsOfLeaving(call);
    call.include("clan");
}

void followStars(Call& call) {
    const int before = ownClanId(call).asInt();
    const int now = clanIdFor(call, call.profile());
    if (before == 0 || now == before) return;
    ownClanId(call) = now;
    announce(call, now > before ? "UpgradeClan" : "DegradeClan",
             {{"old", describeClan(call, before)}, {"new", describeClan(call, now)}});
    call.include("clan");
}

Json line(const char* name, const char* pattern, int value, const char* icon = nullptr) {
    Json result{{"name", name}, {"value", format(pattern, value)}};
    if (icon) result.at("icon") = icon;
    return result;
}

void readCard(Call& call) {
    const int id = call.intParam("user_id");
    Json pupil = rankingRow(call, id);
    if (pupil.isNull()) call.refuse("没有找到这位同学");
    const bool isCaller = id == call.userId();
    const int stars = pupil["stars"].asInt();
    const int days = pupil["days"].asInt();
    pupil.at("vanto_id") = isCaller ? toInt(call.profile()["vanto_id"].view()) : 8'100'000 + id;
    Json clan = describeClan(call, isCaller ? ownClanId(call).asInt() : clanIdFor(call, pupil));
    clan.at("stars") = stars;

    // The service keeps no history of stages or weekly rankings, so those lines are estimates from the totals.
    call.answer(
            {{"profile", pupil},
             {"clan", clan},
             {"stars", Json::array({line("获得星星", "%d", stars, "star"), line("四叶草", "%d", stars / 8, "clover"),
                                    line("通过关卡", "%d关", (stars + 2) / 3)})},
             {"golds",
              Json::array({line("周榜冠军", "%d次", stars / 60, "gold"), line("周榜亚军", "%d次", stars / 40, "silver"),
                           line("周榜季军", "%d次", stars / 20, "bronze")})},
             {"logs", Json::array({line("坚持学习", "%d天", days), line("累计答题", "%d道", pupil["times"].asInt()),
                                   line("收到的赞", "%d个", pupil["thumbups"].asInt())})}})
        .expiresIn(0);
}

}  // namespace

Json rankingRow(Call& call, int pupilId) {
    Json row = elementById(call.content("community/pupils"), pupilId);
    if (pupilId == call.userId()) {
        for (const char* member :
             {"id", "nickname", "realname", "avatar", "frame", "level", "stars", "days", "times"}) {
            row.at(member) = call.profile()[member];
        }
    } else if (row.isNull()) {
        return row;
    } else {
        row.at("avatar") = format("{base}/files/community/pupil_%d.png", pupilId);
        row.at("thumbuped") = thumbedUpToday(call, pupilId) ? 1 : 0;
    }
    row.at("thumbups") = thumbUpsReceived(call, pupilId);
    return row;
}

void rank(Json& rows) {
    std::ranges::stable_sort(rows.elements(), std::greater(), [](const Json& row) { return row["stars"].asInt(); });
    int place = 0;
    for (Json& row : rows.elements()) row.at("current_no") = ++place;
}

void addRankings(Subjects& subjects) {
    subjects.read("clan", readClan);
    subjects.read("user_detail", readCard);
    subjects.action("join_clan", joinClan);
    for (const char* play : {"exercise", "ks_exercise", "pd_round", "homework_question"})
        subjects.onRecord(play, comeBack);
    subjects.onSync(followStars);
}

}  // namespace qm::demo
