#pragma once

#include <functional>

#include "data/player/rules/Reward.h"
#include "framework/VFragment.h"

namespace qm {

class TrainAwardBox;

// The result of Player's finished training, over its scene. It only shows the box's award, which is already paid.
// Intent: "category_id" for training again, and "resume" to show everything without the waits.
class TrainResultFragment : public VFragment {
public:
    static RefPtr<TrainResultFragment> create() { return makeRef<TrainResultFragment>(); }

protected:
    void willEnter() override;

private:
    struct Prize;

    void addVerdict(const Json& record);
    void addAward();
    void addButtons(bool perfect);
    void addButton(Node* row, const char* stem, float x, float wait, std::function<void()> onClick);

    void play(bool resume);
    void startFireworks();
    void handOutAward();
    void fly(const Prize& prize, int amount, float wait);
    ActionPtr burstOver(const Prize& prize, int amount);

    bool resume_ = false;
    bool success_ = false;
    bool wonBox_ = false;
    Reward award_;

    Node* container_ = nullptr;
    TrainAwardBox* box_ = nullptr;
};

}  // namespace qm
