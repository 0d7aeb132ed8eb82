#pragma once

#include <functional>

#include "framework/VPanel.h"

namespace qm {

// Celebrates an achievement and invites the pupil to share it. The sharing itself is the opener's.
// Intent: "type" selects the picture: 0 for a stage's clover, 1 for a whole chapter.
class WeixinSharePanel : public VPanel {
public:
    static RefPtr<WeixinSharePanel> create() { return makeRef<WeixinSharePanel>(); }

    std::function<void()> shareCallback;
    // Runs when the prompt is gone for good, not when it is covered.
    std::function<void()> closedCallback;

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    void lightExplode();
    void share();
};

}  // namespace qm
