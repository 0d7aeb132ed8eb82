/*
 * Drives the stage by the steady clock. Each turn takes input, steps and shows the stage if it is
 * drawing, asks the callback whether to go on and sleeps until the next turn is due.
 */
#include "engine/shell/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"

namespace qm {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<float>;

// After a stall, such as the machine sleeping, time goes on from where it was.
constexpr float kLongestStep = 0.25f;
constexpr Seconds kBackgroundInterval{0.1f};

}  // namespace

void runFrameLoop(Application& application, const std::function<bool()>& eachFrame) {
    Stage* stage = Stage::getInstance();
    Window* window = Window::getInstance();
    auto previous = SteadyClock::now();
    auto due = previous;
    while (!stage->hasEnded() && window->pumpEvents(application)) {
        const auto now = SteadyClock::now();
        if (stage->isDrawing()) {
            stage->step(std::min(Seconds(now - previous).count(), kLongestStep));
            window->present();
        }
        // Moves on in the background too, so the first step after coming back covers one turn and
        // not the whole absence.
        previous = now;
        if (eachFrame && !eachFrame()) return;

        const Seconds interval = stage->isDrawing() ? Seconds(stage->frameInterval()) : kBackgroundInterval;
        // Counted from the last due time, so that small oversleeps don't add up; a turn that
        // overran is due at once, with no backlog of frames to catch up.
        due = std::max(due + std::chrono::duration_cast<SteadyClock::duration>(interval), SteadyClock::now());
        std::this_thread::sleep_until(due);
    }
}

}  // namespace qm
