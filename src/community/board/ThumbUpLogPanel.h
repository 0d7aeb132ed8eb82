#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The thumb-ups that the pupil has received, each of which can be returned once. Opening it marks them seen.
class ThumbUpLogPanel : public VPanel {
public:
    static RefPtr<ThumbUpLogPanel> create() { return makeRef<ThumbUpLogPanel>(); }

private:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

    void reloadContent();
    RefPtr<Node> makeRow(const Json& log);
    void returnThumbUp(int senderId, int logId);
};

}  // namespace qm
