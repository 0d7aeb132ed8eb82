#pragma once

#include <string>

#include "base/RequestParamData.h"
#include "framework/VScene.h"

namespace qm {

// The base of every phonics step: its records, its usage events and the report of its round.
// Intent: "product_id", "category_id", "stage_id". The category must be in the cache.
class PdLessonScene : public VScene {
protected:
    void willLoad() override;

    int productId() const { return intent["product_id"].asInt(); }
    int categoryId() const { return intent["category_id"].asInt(); }
    int stageId() const { return intent["stage_id"].asInt(); }
    std::string dataKey() const;
    // In the cache, so good until the next reply.
    const Json& category() const;
    const Json& cachedStage() const;

    void beginRound();
    void reportRound(bool completed);
    bool isRoundFinished() const { return instanceData["round_finished"].asInt() != 0; }

    void trackStepIn(const std::string& event);
    // `details` follow the names, "finished" and "time".
    void trackStepOut(const std::string& event, const RequestParams& details);

private:
    RequestParams names() const;
};

}  // namespace qm
