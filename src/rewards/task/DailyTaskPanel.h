#pragma once

#include "framework/VPanel.h"

namespace qm {

// Today's goal: the streak, the task, and the check-in share with its reward.
// Intent: "from", "loaddata" (above 0: read the task first), "refresh" (above 0: rebuilt after its own action).
class DailyTaskPanel : public VPanel {
public:
    static RefPtr<DailyTaskPanel> create() { return makeRef<DailyTaskPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    void addStreak();
    void addCheckInProgress();
    void addEnvelope();
    void addTaskRow();
    void addThemes();
    void addReward();
    void addMainButton();
    void playEntrance();
    void playPendingChange(float wait, bool menuHoldsGems);

    void selectTheme(const std::string& code);
    void changeTask();
    void checkIn();
    bool onShareResult(const Json& result);
    void reopen();
    void leave();
    void continueStudy();
    void redirectToStage(bool withTarget);

    Node* frame_ = nullptr;
    bool reopening_ = false;
};

}  // namespace qm
