// The desktop program, off screen, which prints "ready" once it has drawn the navigation screen.
// usage: bench_app DATA_DIRECTORY

#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "framework/VDirector.h"
#include "hosts/desktop/DesktopProgram.h"
#include "navigation/grade/NavigationScene.h"

namespace qm::bench {
namespace {

// Returns without effect until the navigation scene has fully entered, then ends the program with
// success.
void endOnNavigation() {
    const auto* scene = dynamic_cast<NavigationScene*>(VDirector::getInstance()->getCurrentScene());
    if (!scene || scene->state != VSceneBase::STATE_ENTERED) return;
    Window::getInstance()->present();
    // The drawing is complete before the word goes out, so whoever times the start up to "ready"
    // counts it too.
    glFinish();
    std::cout << "ready" << std::endl;
    std::quick_exit(0);
}

}  // namespace
}  // namespace qm::bench

int main(int argc, char** argv) {
    constexpr unsigned kLongestWaitSeconds = 30;
    if (argc != 2) return 2;
    // If the screen never comes, the alarm's signal ends the process and a reader of its output is
    // not left waiting.
    alarm(kLongestWaitSeconds);
    qm::Stage::getInstance()->root()->schedule("end_on_navigation", 0, qm::bench::endOnNavigation);
    std::string error;
    qm::runDesktopProgram({.dataDirectory = argv[1], .headless = true}, error);
    std::cerr << error << '\n';
    // Success leaves through the scheduled callback, so coming back here is a failure.
    std::quick_exit(1);
}
