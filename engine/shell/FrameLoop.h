#pragma once

#include <functional>

namespace qm {

class Application;

// Runs a launched application by the real clock, in the open Window: input, one step of the stage and
// a picture every frame interval, until the stage is ended or the window closed. `eachFrame` runs
// after every turn, in the background too, and ends the loop by answering false.
void runFrameLoop(Application& application, const std::function<bool()>& eachFrame = {});

}  // namespace qm
