#pragma once

#include <sys/types.h>

#include <functional>

#include "tests/support/Road.h"

namespace qm::bench {

// The signed-in app on the desktop host, in an off-screen window, with a pupil who starts on the navigation screen.
// The demo service runs in a process of its own, so that its time and memory are not counted as the app's.
class Tour : protected test::Road {
protected:
    // A stage without a video, and the one before it, which has one.
    static constexpr int kPlainStage = 1102;
    static constexpr int kVideoStage = 1101;

    Tour();
    ~Tour() override;

    // Draws as the frame loop does, and waits until the driver has finished.
    static void draw();

    void openMap();
    // On an exercise: answers every question and waits on the result.
    void finishExercise();
    // Presses the back key until the map stands without a dialog.
    void returnToMap();

    pid_t serviceProcess() const { return serviceProcess_; }

    // Called between any two of the pupil's frames.
    std::function<void()> betweenFrames;

private:
    void TestBody() override {}
    void payFirstVisit();
    void startServiceProcess();

    pid_t serviceProcess_ = 0;
};

}  // namespace qm::bench
