#pragma once

#include "framework/VScene.h"

namespace qm {

// The knowledge video behind a homework question's hint. Watching it is not reported.
// Intent: "video" and "video_s" (URLs), "question_id", and optionally "name" and "brief".
class HomeworkVideoScene : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
