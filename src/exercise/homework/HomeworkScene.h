#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/VScene.h"

namespace qm {

class HomeworkStepBar;
class IdleTips;
class QuestDebugNode;
class VButton;

namespace object {
class Question;
}

// Works through one homework. The pupil moves freely between its questions and videos, each of which is reported to
// Player on leaving it, and hands it in once all are done. Intent: "homework_id".
class HomeworkScene : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void willCover() override;
    void willDiscover(const Json& data) override;

private:
    // The step on screen, as it stood when it was shown or last reported.
    struct Visit {
        std::int64_t beginTime = 0;
        int status = 0;
        std::string answer{};
        int watchedSeconds = 0;
        bool videoCompleted = false;
    };

    int homeworkId() const { return intent["homework_id"].asInt(); }
    const Json& steps() const;
    int currentIndex() const { return instanceData["current_index"].asInt(-1); }
    bool isSubmitted() const { return instanceData["show_result"].asInt() >= 1; }

    void addLayers();
    void addSpareWall(Node* frame);
    void addButtons();
    void initTop();
    void resetTop();

    // Reports the step on screen and moves to another.
    void goTo(int index);
    void switchTo(int index);
    void clearStep();
    void leaveStep();

    void renderQuestion(const Json& step);
    void offerHint(const Json& question);
    void reportQuestion(object::Question& question);

    void renderVideo(int index, const Json& step);
    void onVideoProgress(int index, int second, int length);
    void reportVideo(int knowledgeId);

    void askToSubmit();
    void submitToServer();
    void showResult(bool resume);

    Node* videoLayer_ = nullptr;
    Node* questLayer_ = nullptr;
    Node* topLayer_ = nullptr;
    HomeworkStepBar* stepBar_ = nullptr;
    IdleTips* tips_ = nullptr;
    QuestDebugNode* debug_ = nullptr;
    VButton* submitButton_ = nullptr;
    VButton* hintButton_ = nullptr;
    VButton* draftButton_ = nullptr;

    Visit visit_;
    std::function<void()> reportStep_;
    std::function<void()> hintAction_;
};

}  // namespace qm
