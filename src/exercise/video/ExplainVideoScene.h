#pragma once

#include "framework/VScene.h"

namespace qm {

/// Plays the solution video of one question.
/// Intent: "explain_video" and "explain_video_s" (URLs), "from" ("exercise", "train", "homework" or "mistake").
class ExplainVideoScene : public VScene {
public:
    static RefPtr<ExplainVideoScene> create() { return makeRef<ExplainVideoScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
