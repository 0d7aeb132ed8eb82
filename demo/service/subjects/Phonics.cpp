// The phonics product. A pupil's progress is the section "phonics": the ids of the stages that were completed.

#include <algorithm>

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

// Serves the phonics lessons and works out afresh on each request what is open to the pupil, since
// only completed stage ids are stored. categoriesOf derives the state of the categories, and
// openCategory builds on it to derive that of the stages in one category. Reading a lesson and
// settling a round both go through openCategory, so they follow the same locks.
bool isDone(Call& call, const Json& stage) {
    return call.state("phonics")[std::to_string(stage["id"].asInt())].isTrue();
}

// A category's own file; null for one that is only announced.
const Json& lessonsOf(Call& call, const Json& category) {
    return category.has("file") ? call.content("phonics/" + category["file"].asString()) : Json::null();
}

// Each category opens when the one before it is finished.
Json categoriesOf(Call& call, int product) {
    const Json& index = call.content("phonics/index");
    if (index["product_id"] != product) call.refuse("没有这个课程");

    // A copy, because the flags set below differ from pupil to pupil while the content is shared.
    Json categories = index["categories"];
    bool reached = true;
    for (Json& category : categories.elements()) {
        const auto stages = lessonsOf(call, category)["stages"].members();
        // all_of is true for an empty list, so a category without stages has to be caught here. It
        // stays locked, and so does everything after it. With the first category finished and the
        // second half done, the first is unlocked and finished, the second only unlocked, and the
        // third locked.
        const bool unlocked = reached && !stages.empty();
        reached = unlocked && std::ranges::all_of(stages, [&](const auto& stage) { return isDone(call, stage.value); });
        category.SetMember("unlocked", unlocked ? 1 : 0);
        category.SetMember("opened", unlocked ? 1 : 0);
        category.SetMember("finished", reached ? 1 : 0);
    }
    return categories;
}

// With each stage's "status" and "unlocked"; null unless the category is open to the pupil.
Json openCategory(Call& call, int product, int id) {
    const Json listed = elementById(categoriesOf(call, product), id);
    // An id that is not in the list ends here too, as its "unlocked" is not 1.
    if (listed["unlocked"] != 1) return {};

    Json category = lessonsOf(call, listed);
    category.SetMember("id", id);
    category.SetMember("name", listed["name"]);
    // The first stage of an open category is always unlocked, and each later one opens when the
    // stage before it is done. The order is that of the members in "stages".
    bool reached = true;
    for (auto& [key, stage] : category.at("stages").members()) {
        stage.SetMember("unlocked", reached ? 1 : 0);
        reached = isDone(call, stage);
        stage.SetMember("status", reached ? 1 : 0);
    }
    return category;
}

void readCategory(Call& call) {
    Json category = openCategory(call, call.intParam("product_id"), call.intParam("category_id"));
    if (category.isNull()) call.refuse("这一课还没有解锁");

    Json& resource = category.at("resource");
    for (Json& file : resource.at("files").elements()) file.SetMember("size", call.fileSize(file["url"].asString()));
    for (Json& file : resource.at("verify").elements()) {
        // "source" names the file to measure. It is needed only for the size and is taken out
        // before the reply.
        if (file.has("source")) file.SetMember("size", call.fileSize(file["source"].asString()));
        file.RemoveMember("source");
    }
    call.answer(std::move(category));
}

void settleRound(Call& call, const Json& round) {
    if (round["completed"] != 1) return;
    const int product = round["product_id"].asInt();
    const std::string stage = std::to_string(round["stage_id"].asInt());
    // A round for a locked or unknown stage is passed over without a refusal. A closed category
    // yields null, and so do the lookups that follow.
    if (openCategory(call, product, round["category_id"].asInt())["stages"][stage]["unlocked"] != 1) return;
    call.state("phonics").at(stage) = true;
    // The finished stage may have opened the next category, so the list goes back with the reply.
    call.include("pd_categories", {{"product_id", std::to_string(product)}});
}

}  // namespace

void addPhonics(Subjects& subjects) {
    subjects.read("pd_categories", [](Call& call) {
        call.answer({{"categories", categoriesOf(call, call.intParam("product_id"))}});
    });
    subjects.read("pd_category", readCategory);
    subjects.onRecord("pd_round", settleRound);
}

}  // namespace qm::demo
