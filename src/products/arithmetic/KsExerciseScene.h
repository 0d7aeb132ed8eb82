#pragma once

#include "framework/VScene.h"

namespace qm {

class Label;
class QuestDebugNode;
class VBitmapLabel;

namespace object {
class Question;
}

/// Plays the player's current round of mental arithmetic on the digit pad, against the clock if the stage has one.
/// Intent: "product_id", "stage_id", and "reload_exercise" to ask the service for a new round first.
class KsExerciseScene : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    /// A figure of the header behind its icon.
    struct Gauge {
        Node* icon = nullptr;
        Label* label = nullptr;
    };

    void addHeader();
    Gauge addGauge(const char* icon, const std::string& gaugeName, float x);
    void renderQuestion();
    void onBegin();
    void resetTime();
    void onSubmit(const object::Question& question);
    void showAward();
    void onEnd();

    bool entered_ = false;
    int shownCoins_ = 0;
    int shownExperiences_ = 0;

    Node* questionArea_ = nullptr;
    VBitmapLabel* number_ = nullptr;
    Gauge clock_;
    Gauge coins_;
    Gauge experiences_;
    QuestDebugNode* idAid_ = nullptr;
};

}  // namespace qm
