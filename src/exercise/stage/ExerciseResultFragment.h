#pragma once

#include <vector>

#include "framework/VFragment.h"

namespace qm {

class ResultTaskRow;

/// The outcome of Player's current exercise: stars, rewards and tasks, with the ways on from there.
/// Intent: "stage_id" and "from" for playing again, and "resume", which shows it all at once and in silence.
class ExerciseResultFragment : public VFragment {
public:
    static RefPtr<ExerciseResultFragment> create() { return makeRef<ExerciseResultFragment>(); }

protected:
    void willEnter() override;

private:
    bool isSuccess() const { return stars_ >= 1; }

    void addBanner();
    void addFigures();
    void addGemBadge();
    void addTasks();
    void addButtons();

    void play(bool resume);
    void lightStar(int index, bool resume);
    void startCelebration(bool resume);
    void showGemBadge();
    void showAmounts(bool resume);
    void revealButtons();
    void offerCheckIn();
    void addStamp();

    bool onShareResult(const Json& result);
    void explain();
    void redo();

    Json record_;
    int stars_ = 0;
    bool resume_ = false;
    Node* container_ = nullptr;
    Node* gemBadge_ = nullptr;
    Node* buttons_ = nullptr;
    Node* explainButton_ = nullptr;
    Node* redoButton_ = nullptr;
    Node* leaveButton_ = nullptr;
    std::vector<ResultTaskRow*> taskRows_;
};

}  // namespace qm
