// School classes and the applications to them. The section "applications" is a list of {"id", "status"}.

#include "base/Text.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Community.h"

namespace qm::demo {
namespace {

// The values are saved in the applications and are also the indexes into kStatusWords, so the
// order of both has to stay the same.
enum Status { kWaiting = 0, kMember = 1, kRefused = 2, kLeft = 3 };
constexpr const char* kStatusWords[] = {"审核中", "已加入", "未通过", "已退出"};

Json& applications(Call& call) {
    return call.state("applications", Json::array());
}

const Json& classOf(Call& call, const Json& application) {
    return elementById(call.content("community/classes"), application["id"].asInt());
}

// The caller is added to every group, since the content lists just the other pupils. Their row
// comes first only until rank puts the rows in order.
Json describeGroup(Call& call, const Json& group) {
    Json rows = Json::array({rankingRow(call, call.userId())});
    for (const Json& id : group["members"].elements()) rows.PushBack(rankingRow(call, id.asInt()));
    rank(rows);
    // The pupils' previous places are those in their clans.
    for (Json& row : rows.elements()) row.RemoveMember("no");
    return {{"name", group["name"]}, {"members", rows}};
}

void readClasses(Call& call) {
    Json classes = Json::array();
    for (const Json& application : applications(call).elements()) {
        // Waiting, refused and former applications are left out here but still show up in
        // readApplications.
        if (application["status"] != int{kMember}) continue;
        const Json& banji = classOf(call, application);
        Json groups = Json::array();
        for (const Json& group : banji["groups"].elements()) groups.PushBack(describeGroup(call, group));
        classes.PushBack({{"id", banji["id"]}, {"name", banji["name"]}, {"groups", groups}});
    }
    call.answer(classes);
}

void readApplications(Call& call) {
    Json rows = Json::array();
    for (const Json& application : applications(call).elements()) {
        const Json& banji = classOf(call, application);
        rows.PushBack({{"banji_id", banji["id"]},
                       {"school_name", banji["school_name"]},
                       {"name", banji["name"]},
                       {"code", banji["code"]},
                       {"status", application["status"]},
                       {"status_string", kStatusWords[application["status"].asInt()]}});
    }
    call.answer(rows);
}

// Keeps one entry per class, so a new application overwrites the old status: a pupil who left (3)
// and applies again goes back to 0 or 1 in the same entry. The pupil may be in several classes at
// once.
void setStatus(Call& call, int classId, Status status, const std::string& news) {
    Json* application = findById(applications(call), classId);
    if (!application) application = &applications(call).PushBack({{"id", classId}});
    application->at("status") = int{status};
    // Both lists are built from the statuses, so the reply brings both up to date.
    call.include("banjis");
    call.include("banji_apply");
    call.result() = {{"success_msg", news}};
}

// No return follows the refusal at the end, so refuse must not come back. An empty number is told
// apart just for the wording.
const Json& classByNumber(Call& call, const std::string& number) {
    for (const Json& banji : call.content("community/classes").elements()) {
        if (banji["code"] == number) return banji;
    }
    call.refuse(number.empty() ? "请输入班号" : "没有找到这个班级，请检查班号");
}

void joinClass(Call& call) {
    const Json& banji = classByNumber(call, trimmed(call.param("no")));
    const int id = banji["id"].asInt();
    // Stops members only. A pupil whose application is waiting, was refused or who has left may
    // apply again.
    if (isMember(call, id)) call.refuse("你已经在这个班级里了");
    // Without a name, the one that the service already knows holds.
    if (const std::string name = trimmed(call.param("realname")); !name.empty()) call.profile().at("realname") = name;
    // Looks at the profile after the name from the request has been stored there, so either source
    // will do.
    if (call.profile()["realname"].view().empty()) call.refuse("请输入你的真实姓名");

    // A class that takes nobody says so at once, as a refusal, rather than taking an application it will turn down.
    if (banji["admits"] == "nobody") call.refuse(banji["name"].asString() + "已经满员了");
    // Any other value of "admits" falls through to a waiting application.
    if (banji["admits"] == "at_once") return setStatus(call, id, kMember, "已加入" + banji["name"].asString());
    setStatus(call, id, kWaiting, "申请已提交");
}

void leaveClass(Call& call) {
    const int id = call.intParam("banji_id");
    // A waiting application can't be withdrawn this way, because it doesn't count as membership.
    if (!isMember(call, id)) call.refuse("你不在这个班级里");
    setStatus(call, id, kLeft, "已退出班级");
}

}  // namespace

bool isMember(Call& call, int classId) {
    // A class without an application has no status to match, so the answer is false, just as for
    // one that is waiting, refused or left.
    return elementById(applications(call), classId)["status"] == int{kMember};
}

void addClasses(Subjects& subjects) {
    subjects.read("banjis", readClasses);
    subjects.read("banji_apply", readApplications);
    subjects.action("join_banji", joinClass);
    subjects.action("exit_banji", leaveClass);
}

}  // namespace qm::demo
