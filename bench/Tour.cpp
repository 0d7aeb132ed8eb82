#include "bench/Tour.h"

#include <GLES2/gl2.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/AppShell.h"
#include "data/player/Player.h"
#include "data/player/rules/AnswerSheet.h"
#include "engine/shell/Window.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/PendingWork.h"
#include "navigation/stages/StageScene.h"

namespace qm::bench {

Tour::Tour() {
    startServiceProcess();
    quit();

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Host::install(std::make_shared<DesktopHost>(DesktopHostOptions{.dataDirectory = temporary.path("host")}));
    auto* window = Window::getInstance();
    if (!window->open({.headless = true, .gl = createApplication()->glAttributes()}))
        throw std::runtime_error(window->getError());
    pupil.isWorkPending = [this] {
        soundsPlayed.clear();
        if (betweenFrames) betweenFrames();
        return isWorkPending();
    };
    launch();
    awaitNavigation();
}

Tour::~Tour() {
    kill(serviceProcess_, SIGKILL);
    waitpid(serviceProcess_, nullptr, 0);
}

// Leaves the data directory signed in, and the pupil in a clan, without which the ranking board is empty.
void Tour::payFirstVisit() {
    service.editUser([](Json& user) { user.at("stages").at(std::to_string(kPlainStage)).at("locked") = 0; });
    startSignedIn();
    pupil.tap("clan").tap("join_clan").waitFor("effect").waitUntilGone("effect");
    quit();
}

// The new process listens on the port that this one gives up. It also pays the first visit, so that the app is
// launched here only once, and stops itself to say when that is done.
void Tour::startServiceProcess() {
    service.stop();
    serviceProcess_ = fork();
    if (serviceProcess_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!service.start()) _exit(1);
        payFirstVisit();
        raise(SIGSTOP);
        for (;;) pause();
    }
    int status = 0;
    if (serviceProcess_ < 0 || waitpid(serviceProcess_, &status, WUNTRACED) < 0 || !WIFSTOPPED(status))
        throw std::runtime_error("the demo service cannot run in a process of its own");
    kill(serviceProcess_, SIGCONT);
}

void Tour::draw() {
    Window::getInstance()->present();
    glFinish();
}

void Tour::openMap() {
    openProduct("小学数学");
    openChapter("认识分数");
}

void Tour::finishExercise() {
    while (awaitsAnswer(Player::me()->getExercise())) submitAnswer(true);
    pupil.waitFor("passed").wait(1);
}

void Tour::returnToMap() {
    constexpr int kMostPresses = 20;
    for (int presses = 0; presses < kMostPresses; ++presses) {
        pupil.wait(3);
        const auto* map = dynamic_cast<StageScene*>(VDirector::getInstance()->getCurrentScene());
        if (map && !map->getCurrentPanel()) return;
        pupil.back();
    }
    throw std::runtime_error("the back key does not lead to the map from " + pupil.describeScreen());
}

}  // namespace qm::bench
