/*
 * Drives the app's life cycle. Launch prepares the stage and the hooks before the first scene is
 * started, as scenes rely on both. Going to the background pauses the player's online time, pushes
 * out the logs and stops drawing and music; coming back reverses this and repeats the start
 * routine after a long absence. A "reload_style" event restarts the app at its start scene.
 */
#include "app/AppShell.h"

#include <algorithm>
#include <cstdint>

#include "app/Wiring.h"
#include "data/Client.h"
#include "data/player/Player.h"
#include "engine/io/UserDefaults.h"
#include "framework/VDirector.h"
#include "framework/VEventDispatcher.h"
#include "net/VDataRequest.h"
#include "platform/AudioManager.h"
#include "platform/PlatformUtils.h"
#include "routes/Routes.h"
#include "services/logs/Stat.h"
#include "services/logs/TraceLog.h"
#include "services/logs/UmengUtils.h"
#include "services/screen/Usage.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {
namespace {

constexpr float kWidestRatio = 0.5625f;  // 16:9; anything wider is letterboxed.
constexpr float kContentScale = 0.59270835f;
constexpr std::int64_t kLongAbsenceSeconds = 8 * 60 * 60;

void setUpStage() {
    auto* stage = Stage::getInstance();
    const Size frame = stage->frameSize();
    // The design width is fixed and the height follows the frame: 1024 by 768 gives 0.75, while
    // 2000 by 1000 gives 0.5 and is raised to 0.5625. An empty frame takes the default, which
    // avoids a division by zero.
    const float ratio = frame.empty() ? kWidestRatio : std::max(frame.height / frame.width, kWidestRatio);
    stage->setDesignSize({kScreenWidth, kScreenWidth * ratio});
    stage->setContentScale(kContentScale);
    stage->setFrameInterval(1.f / 60);
}

void reloadStyle() {
    UserDefaults::getInstance()->setString("reload_mode", "reset_style");
    const auto scene = routes::startScene();
    // The intent is set before the director receives the scene, so the scene can read it from its
    // start.
    scene->setIntent("reload", 1);
    VDirector::getInstance()->replaceAndPopTo(scene, 0);
}

// In either direction, since the device's clock may have been set back. A missing time counts as long ago.
bool lastStartIsLongAgo() {
    const auto last = UserDefaults::getInstance()->getInt64("_last_start_sync_time_");
    const auto now = Client::localTime();
    // The limit is 28800 seconds. A start 7 hours ago gives false and one 8 hours ago true; a
    // stored time 8 hours ahead is also true. A missing time reads as 0, far below the first
    // bound.
    return last <= now - kLongAbsenceSeconds || last >= now + kLongAbsenceSeconds;
}

}  // namespace

GlAttributes AppShell::glAttributes() const {
    return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

bool AppShell::didFinishLaunching() {
    UmengUtils::startApp();
    setUpStage();
    // The hooks must be filled before the first scene runs, since the director calls toasts,
    // sounds and tips through them.
    wireFolders();
    trackEvent("app_start", {{"model", PlatformUtils::getModel()}});

    auto* director = VDirector::getInstance();
    director->createWorld();
    director->startScene(routes::startScene());

    // Owned by the bus itself, so that no finishing screen removes it.
    auto* events = VEventDispatcher::getInstance();
    events->addEventListener(
        "reload_style", [](const Json&) { reloadStyle(); }, events);
    return true;
}

void AppShell::didEnterBackground() {
    // The app can be in the background before a player exists, hence the check.
    if (Client::hasPlayer()) Player::me()->onlinePause();
    // Recorded ahead of the flushes, so that the pause itself is among what they send.
    trackEvent("app_pause");
    Stat::getInstance()->flush();
    TraceLog::getInstance()->flush();
    UmengUtils::getInstance()->flush();
    // No frame follows, so what has just been queued must start now.
    VDataRequest::getInstance()->update();
    Stage::getInstance()->stopDrawing();
    AudioManager::getInstance()->pauseBackgroundMusic();
}

void AppShell::willEnterForeground() {
    if (Client::hasPlayer()) Player::me()->onlineResume();
    if (lastStartIsLongAgo()) routes::runStartRoutine("long_resume_app");
    trackEvent("app_resume");
    Stage::getInstance()->startDrawing();
    AudioManager::getInstance()->resumeBackgroundMusic();
}

std::unique_ptr<Application> createApplication() {
    return std::make_unique<AppShell>();
}

}  // namespace qm
