#pragma once

#include <array>

#include "engine/scene/Node.h"

namespace qm {

class AwardComeInPanel;

/// The banner for having watched a stage's video: the first dot of the task badge pops in, and when that was the last
/// one missing the badge turns into the achievement. Add it at the origin, then call setStatus.
class ExtraAwardComeInPanel : public Node {
public:
    // Broken where the name of the achievement starts, so that the name stays on one line.
    static constexpr const char* kAchievementText = "恭喜获得\n战神无双成就";

    /// `awardType` is the stage's task mask before the video.
    static RefPtr<ExtraAwardComeInPanel> create(int awardType) { return makeRef<ExtraAwardComeInPanel>(awardType); }
    explicit ExtraAwardComeInPanel(int awardType);

    /// Plays the banner; `awardType` is the mask after the video.
    void setStatus(int awardType);

private:
    void completeBadge(AwardComeInPanel* banner);

    RefPtr<Node> badge_ = Node::create({300, 300});
    Node* medal_;
    std::array<Node*, 3> dots_{};
};

}  // namespace qm
