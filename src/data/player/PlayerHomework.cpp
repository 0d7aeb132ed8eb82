// The steps of a class homework. Work on an unfinished step stays in memory until the entry is next saved.

#include <algorithm>

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/CacheKeys.h"
#include "data/player/Player.h"

namespace qm {

namespace {

// The last step of that type and id, stamped with `beginTime` if this is the first work on it.
Json* beginStep(Json& homework, const char* type, const char* idName, int id, int64_t beginTime) {
    Json* steps = homework.find("steps");
    // Callers take a null result as nothing to do and return without logging or saving.
    if (!steps) return nullptr;
    Json* found = nullptr;
    for (Json& step : steps->elements()) {
        if (step["type"] == type && step[idName].asInt() == id) found = &step;
    }
    // Later work on the step keeps the first begin_time.
    if (found && (*found)["begin_time"].asInt64() == 0) found->SetMember("begin_time", beginTime);
    return found;
}

// Changes only the entry in memory, so the caller has to save it afterwards. started belongs to
// the whole homework and is set by its first finished step.
void finishStep(Json& homework, Json& step, int status, int64_t now) {
    step.SetMember("finished", 1);
    step.SetMember("status", status);
    step.SetMember("end_time", now);
    homework.SetMember("started", 1);
}

}  // namespace

const Json& Player::getHomeworks() {
    return getData("homeworks");
}

const Json& Player::getHomework(int id) {
    return getData(cache_key::homework(id));
}

void Player::finishHomeworkQuest(int homeworkId, int questionId, const Json& answer, int status, int64_t beginTime,
                                 int duration) {
    const std::string key = cache_key::homework(homeworkId);
    Json& homework = editData(key);
    Json* step = beginStep(homework, "question", "question_id", questionId, beginTime);
    if (!step) return;
    // Time is added before the early return, so work without a new answer counts too. Calls with
    // 20 and then 15 leave 35 on the step, while a log entry carries only the duration of its own
    // call.
    addTo(*step, "duration", duration);
    // Status 0 or an unchanged answer ends here, without a log entry, save or sync. A different
    // answer to a finished step goes on and replaces the earlier one.
    if (status == 0 || (*step)["answer"].GetContentString() == answer.GetContentString()) return;

    const int64_t now = Client::serverTime();
    addLog("homework_question", Json{{"homework_id", homeworkId},
                                     {"question_id", questionId},
                                     {"begin_time", beginTime},
                                     {"duration", duration},
                                     {"end_time", now},
                                     {"status", status},
                                     {"answer", answer}});
    step->SetMember("answer", answer);
    finishStep(homework, *step, status, now);
    // Saved before the sync is asked for, so the stored entry already holds the finished step.
    cacheGroup_.save(key);
    syncToServer("homework");
}

void Player::finishHomeworkVideo(int homeworkId, int knowledgeId, int64_t beginTime, int viewTime, bool finished) {
    const std::string key = cache_key::homework(homeworkId);
    Json& homework = editData(key);
    Json* step = beginStep(homework, "video", "knowledge_id", knowledgeId, beginTime);
    // A finished video is closed for good, unlike a question, which can be answered anew.
    if (!step || (*step)["finished"].asInt() >= 1) return;
    // Keeps the furthest time: 40 followed by 25 stays 40. The log entry below uses the viewTime
    // of this call, which may be the smaller one.
    step->SetMember("view_time", std::max(viewTime, (*step)["view_time"].asInt()));
    if (!finished) return;

    const int64_t now = Client::serverTime();
    addLog("homework_video", Json{{"homework_id", homeworkId},
                                  {"knowledge_id", knowledgeId},
                                  {"view_time", viewTime},
                                  {"begin_time", beginTime},
                                  {"duration", viewTime},
                                  {"end_time", now},
                                  {"status", 1}});
    finishStep(homework, *step, 1, now);
    cacheGroup_.save(key);
    syncToServer("homework");
}

}  // namespace qm
