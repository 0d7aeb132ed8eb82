// The navigation of each grade section, the pupil's textbook versions, and jumps into the courses.

#include "base/Text.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

const Json& sectionContent(Call& call) {
    const Json& section = call.content("navigation/sections")[call.param("grade_id")];
    if (section.isNull()) call.refuse("没有这个学段");
    return section;
}

const Json& versionsOf(Call& call, int courseId) {
    return sectionContent(call)["versions"][std::to_string(courseId)];
}

Json& chosenVersion(Call& call, int courseId) {
    return call.state("versions").at(format("%d-%d", call.intParam("grade_id"), courseId));
}

// An item or a group that names a course gets that course's versions; they call the chosen one differently.
void addVersions(Call& call, Json& holder, const char* chosenName) {
    const int courseId = holder["course_id"].asInt();
    const Json& versions = versionsOf(call, courseId);
    if (versions.isNull()) return;
    const int chosen = chosenVersion(call, courseId).asInt(versions[0]["id"].asInt());
    holder.at("versions") = versions;
    holder.at(chosenName) = chosen;
    holder.at("version_name") = elementById(versions, chosen)["name"];
}

// Cards are written once, in "navigation/cards", and named wherever they are shown.
void fillInCards(Call& call, Json& holder) {
    Json* products = holder.find("products");
    if (!products) return;
    for (Json& product : products->elements()) {
        Json card = call.content("navigation/cards")[product["card"].view()];
        if (card.isNull()) continue;
        if (product.has("group")) card.at("group") = product["group"];
        product = std::move(card);
    }
}

// Every grade of a demo family has the same groups.
Json buildFamily(Call& call, const Json& content) {
    Json groups = content["groups"];
    for (auto& [name, group] : groups.members()) {
        addVersions(call, group, "version_id");
        fillInCards(call, group);
    }
    Json family = Json::object();
    for (const auto& [key, name] : content["grades"].members())
        family.at(key.view()) = {{"grade_name", name}, {"groups", groups}};
    return family;
}

void readNavigation(Call& call) {
    const Json& section = sectionContent(call);
    Json entry{{"logo_path", "{base}/files/navigation"}, {"items", section["items"]}, {"familys", Json::array()}};
    for (Json& item : entry.at("items").elements()) {
        addVersions(call, item, "version");
        fillInCards(call, item);
    }
    for (const auto& [key, family] : section["families"].members()) {
        entry.at("familys").PushBack({{"key", key}});
        entry.at(key.view()) = buildFamily(call, family);
    }
    call.answer(std::move(entry));
}

void setVersion(Call& call) {
    const int courseId = call.intParam("course_id");
    const int versionId = call.intParam("version_id");
    if (elementById(versionsOf(call, courseId), versionId).isNull()) call.refuse("没有这个版本");
    chosenVersion(call, courseId) = versionId;
    call.include("navigation_v3", {{"grade_id", call.param("grade_id")}});
}

void setSubGrade(Call& call) {
    if (!sectionContent(call)["families"][call.param("family")]["grades"].has(call.param("family_grade")))
        call.refuse("没有这个年级");
    call.state("sub_grade") = call.param("family_grade");
}

// The stage map opens without its chapter list having been read, so both lists go along.
void openChapter(Call& call, int chapterId) {
    const int productId = chapterOf(call, chapterId).product["id"].asInt();
    call.include("product_cates", {{"product_id", std::to_string(productId)}});
    call.include("stages", {{"category_id", std::to_string(chapterId)}});
    call.result() = {{"product_id", productId}, {"category_id", chapterId}};
}

void openStage(Call& call) {
    const Json stage = stageOf(call, call.intParam("stage_id"));
    openChapter(call, stage["category_id"].asInt());
    call.result().at("stage_id") = stage["id"];
}

// A reminder with "after_days" waits until the pupil has studied on that many days: nobody is asked for a good word
// before they have learnt anything.
void sendExitReminders(Call& call) {
    Json reminders = call.content("navigation/exit_remind");
    Json& list = reminders.at("list");
    const int days = call.profile()["days"].asInt();
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list[i]["after_days"].asInt() > days) list.eraseElement(i);
    }
    call.answer(std::move(reminders)).key("exit_remind");
}

void setPushDevice(Call& call) {
    call.state("push_device") = {{"channel", call.param("channel")}, {"regid", call.param("regid")}};
}

}  // namespace

void addNavigation(Subjects& subjects) {
    subjects.read("navigation_v3", readNavigation);
    subjects.read("exit_remind", sendExitReminders);
    subjects.action("set_version", setVersion);
    subjects.action("set_sub_grade", setSubGrade);
    subjects.action("open_category_v2", [](Call& call) { openChapter(call, call.intParam("category_id")); });
    subjects.action("open_stage_v2", openStage);
    subjects.action("set_push_device", setPushDevice);
}

}  // namespace qm::demo
