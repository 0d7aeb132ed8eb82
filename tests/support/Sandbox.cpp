#include "tests/support/Sandbox.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"

namespace qm::test {
namespace {

// QM_TEST_SIZE=1024x768 runs the journeys on another screen.
Size screenSize() {
    int width = 1280;
    int height = 720;
    if (const char* size = std::getenv("QM_TEST_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    return {width, height};
}

// The app's workers are detached threads, and a test may end while a request or a decode that it started is still
// winding down. A test ends once it is the one thread left, or after a while, so that no worker of one test is still
// running when the next begins or when the leak check at exit reads every thread.
void waitForWorkers() {
    const auto count = [] {
        std::error_code error;
        const std::filesystem::directory_iterator tasks("/proc/self/task", error);
        return error ? 1 : std::distance(begin(tasks), end(tasks));
    };
    const auto start = std::chrono::steady_clock::now();
    while (count() > 1 && std::chrono::steady_clock::now() < start + std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

Sandbox::Sandbox() {
    setenv("SDL_AUDIODRIVER", "none", 1);
    Random::seed(20260302);
    files::makeDirectories(dataPath());
    prepareEngine();
    prepareStage();
}

Sandbox::~Sandbox() {
    shutDown();
    waitForWorkers();
}

Node* Sandbox::stage() const {
    return Stage::getInstance()->root();
}

void Sandbox::advance(float seconds) {
    constexpr float kFrame = 1.f / 60;
    for (long frames = std::max(1L, std::lround(seconds / kFrame)); frames > 0; --frames) {
        clock.advance(kFrame);
        Stage::getInstance()->step(kFrame);
    }
}

void Sandbox::shutDown() {
    Stage::shutDown();
}

void Sandbox::prepareEngine() {
    FileUtils::getInstance()->setResourceRoot(buildPaths::resources());
    FileUtils::getInstance()->setWritablePath(dataPath());
    Stage::getInstance()->setFrameSize(screenSize());
}

void Sandbox::prepareStage() {
    const Size screen = screenSize();
    Stage::getInstance()->setDesignSize({1920, 1920 * std::max(screen.height / screen.width, 0.5625f)});
    Stage::getInstance()->setContentScale(0.59270835f);
    FileUtils::getInstance()->setSearchPaths({"ani", "music", "images", "texture", "style_default"});
}

}  // namespace qm::test
