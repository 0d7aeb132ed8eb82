/*
 * Gives the lesson steps their common records: it looks up the category and stage in the player's
 * cache by the ids of the intent, and keeps the state of the round in the instance data.
 * beginRound has to run before reportRound, which sends the begin time it stored. The event of
 * leaving reads the same state, so it tells whether the round was finished.
 */
#include "products/phonics/steps/PdLessonScene.h"

#include "data/player/CacheKeys.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void PdLessonScene::willLoad() {
    addDependSheet("pindu");
}

std::string PdLessonScene::dataKey() const {
    return cache_key::pdCategory(productId(), categoryId());
}

const Json& PdLessonScene::category() const {
    return Player::me()->getData(dataKey());
}

// Stages are keyed by their id as text: stage 3 is found under "3".
const Json& PdLessonScene::cachedStage() const {
    return category()["stages"][std::to_string(stageId())];
}

void PdLessonScene::beginRound() {
    setInstanceData("round_finished", 0);
    setInstanceData("round_begin_time", Client::serverTime());
}

void PdLessonScene::reportRound(bool completed) {
    // Set on success only; isRoundFinished reads it, which lets a scene skip a second report.
    if (completed) setInstanceData("round_finished", 1);
    Player::me()->finishPdStage(productId(), categoryId(), stageId(),
                                {{"completed", completed ? 1 : 0},
                                 {"begin_time", instanceData["round_begin_time"].asInt64()},
                                 {"end_time", Client::serverTime()}});
}

RequestParams PdLessonScene::names() const {
    return {{"id", category()["id"].asInt()},
            {"pd_name", category()["name"].asString()},
            {"pd_sname", cachedStage()["name"].asString()}};
}

void PdLessonScene::trackStepIn(const std::string& event) {
    trackIn(this, event, names());
}

void PdLessonScene::trackStepOut(const std::string& event, const RequestParams& details) {
    RequestParams params = names();
    params.push_back({"finished", isRoundFinished() ? 1 : 0});
    params.push_back({"time", secondsSinceIn(this)});
    params.insert(params.end(), details.begin(), details.end());
    trackOut(this, event, params);
}

}  // namespace qm
