// Progress through a phonics chapter, whose "stages" are an object keyed by id, in the order of play.

#include <algorithm>

#include "data/cache/CacheBase.h"
#include "data/player/CacheKeys.h"
#include "data/player/ChangeMessages.h"
#include "data/player/Player.h"

namespace qm {

namespace {

// Finds the stage by its "id" and steps to the one behind it in play order. An unknown id and the
// last stage both leave everything as it was, since neither has a stage to unlock.
void unlockStageAfter(Json& stages, int stageId) {
    const auto all = stages.members();
    auto stage = std::ranges::find(all, stageId, [](const auto& member) { return member.value["id"].asInt(); });
    if (stage == all.end() || ++stage == all.end()) return;
    announceFirstChange(format("pd_change-%d", stage->value["id"].asInt()), stage->value);
    stage->value.SetMember("unlocked", 1);
}

// An empty object would count as done, but finishPdStage asks only after it has found a stage in
// the chapter.
bool areAllDone(const Json& stages) {
    return std::ranges::all_of(stages.members(),
                               [](const auto& member) { return member.value["status"].asInt() == 1; });
}

}  // namespace

// A stage that the cached chapter lacks ends the call before anything is logged. A round with
// "completed" 0 is still logged and synced, but changes no stage.
void Player::finishPdStage(int product, int category, int stageId, const Json& result) {
    const std::string key = cache_key::pdCategory(product, category);
    Json* stages = editData(key).find("stages");
    Json* stage = stages ? stages->find(std::to_string(stageId)) : nullptr;
    if (!stage) return;

    addLog("pd_round", Json{{"stage_id", stageId},
                            {"category_id", category},
                            {"product_id", product},
                            {"completed", result["completed"].asInt()},
                            {"begin_time", result["begin_time"].asInt64()},
                            {"end_time", result["end_time"].asInt64()}});
    if (result["completed"].asInt() > 0) {
        // Read before the status is overwritten. When stages 1 to 3 are all done and 2 is
        // replayed, areAllDone holds again, and only this flag stops a second "pd_complete"
        // announcement.
        const bool firstTime = (*stage)["status"].asInt() == 0;
        announceFirstChange(format("pd_change-%d", stageId), *stage);
        stage->SetMember("status", 1);
        unlockStageAfter(*stages, stageId);
        // One save covers both the finished stage and the unlocked one, as they live under the
        // same key.
        cacheGroup_.save(key);
        if (firstTime && areAllDone(*stages)) announceFirstChange(format("pd_complete-%d", category), *stages);
    }
    syncToServer("pd_round");
}

}  // namespace qm
