#pragma once

#include "exercise/common/QuestionScene.h"

namespace qm {

class TrainHeadPanel;

// Asks again a few questions that the pupil once got wrong in one chapter. Player settles the training with its last
// answer; leaving before that settles nothing. Intent: "category_id".
class TrainScene : public QuestionScene {
public:
    static RefPtr<TrainScene> create() { return makeRef<TrainScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

    const Json& record() const override;
    void recordAnswer(const Json& answer, bool right) override;
    bool takeBackAnswer() override;
    void resetProgress() override;
    void onSecond() override;
    void showResult(bool resume) override;
    void renderQuestion() override;

private:
    int categoryId() const { return intent["category_id"].asInt(); }
    void requestQuestions();

    TrainHeadPanel* head_ = nullptr;
};

}  // namespace qm
