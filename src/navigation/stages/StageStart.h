#pragma once

#include "base/Json.h"

namespace qm {

// Opens the stage's knowledge video if it has one, and else its exercise. `intent` is handed on with the stage's id.
void startStage(int stageId, Json intent, bool autoPlay);

// On Wi-Fi, starts buffering the video that the stage would play, unless that is on the device.
void preloadStageVideo(int stageId);

}  // namespace qm
