#pragma once

#include "exercise/common/QuestionScene.h"

namespace qm {

class DotPanel;
class ExerciseHeader;
class QuestDebugNode;

/// Plays the exercise of one stage and shows its result. The rules are Player's; this only shows the record.
/// Intent: "stage_id", and "from", which tags the record with where the pupil came from.
class ExerciseScene : public QuestionScene {
public:
    static RefPtr<ExerciseScene> create() { return makeRef<ExerciseScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

    const Json& record() const override;
    void renderQuestion() override;
    void recordAnswer(const Json& answer, bool right) override;
    bool takeBackAnswer() override;
    void resetProgress() override;
    void onSecond() override;
    void showResult(bool resume) override;

private:
    int stageId() const { return intent["stage_id"].asInt(); }
    const Json& stage() const;

    void onExamLoaded(bool ok, const std::string& message);
    void addTaskDots();
    void addHintButton();
    void announcePattern(const Json& question);
    void addResult(bool resume);

    /// Each shows its banner after a delay, if the achievement has just been earned, and says whether it was.
    bool announceTaskAward(float delay);
    bool announceAward(const std::string& award, const char* medal, const char* text, float delay, float y);

    void settleAndTrackLeaving();

    ExerciseHeader* header_ = nullptr;
    DotPanel* dotPanel_ = nullptr;
    QuestDebugNode* debugLabels_ = nullptr;
    bool enteredOnce_ = false;
    int lastPatternId_ = 0;
    int lastPatternNo_ = 0;
};

}  // namespace qm
