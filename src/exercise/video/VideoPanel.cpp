/*
 * Builds the player and keeps its bars, buttons and loading sign in step with the host's video
 * view. Requests go through tryStart and pause to the view; what then happens comes back through
 * onVideoEvent, which picks one of the show methods. A half-second timer carries the position to
 * the timeline and to onProgress. controlsMayHide_ decides whether the bars may slide out: it
 * becomes true with nearly every event, and false again on pause and completion.
 */
#include "exercise/video/VideoPanel.h"

#include <cmath>

#include "base/JsonTools.h"
#include "engine/io/UserDefaults.h"
#include "exercise/video/VideoMeter.h"
#include "exercise/video/VideoScreen.h"
#include "exercise/video/VideoTimeline.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"
#include "platform/video/VVideoView.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

constexpr float kBarSlideSeconds = 0.2f;
constexpr float kBarsStaySeconds = 4;
constexpr float kProgressInterval = 0.5f;

struct Skin {
    const char* start;
    const char* play;
    const char* pause;
    float switchX;
};

Skin skinOf(int mode) {
    switch (mode) {
        case VideoPanel::MODE_PLAY_RIGHT: return {"v_bot_play", "v_bplay", "v_bpause", 1505};
        case VideoPanel::MODE_PLAY_LEFT: return {"v_ebot_play", "v_ebplay", "v_ebpause", 220};
        default: return {"v_big_play", "v_play", "v_pause", 75};
    }
}

// The hidden place is 150 higher than the shown one, the height of the strip that addBar draws.
Vec2 topBarPosition(bool shown) {
    return {100, middleY() + (shown ? 335 : 485)};
}

Vec2 bottomBarPosition(bool shown) {
    return {100, middleY() - (shown ? 495 : 650)};
}

Node* addBar(Node* parent, const char* name, Vec2 position) {
    auto* bar = putGroup().at(position).named(name).in(parent);
    putVeil(kDimmed).sized(1740, 150).at(-10, 0).in(bar);
    return bar;
}

// Only a remote address that starts with "http", which includes https, goes through parseProxy;
// others are used as given.
std::string playableUrl(const std::string& url, bool isLocal) {
    return !isLocal && url.starts_with("http") ? parseProxy(url) : url;
}

}  // namespace

RefPtr<VideoPanel> VideoPanel::create(const std::string& url, bool urlIsLocal, const std::string& slowUrl,
                                      bool slowUrlIsLocal, int mode) {
    auto panel = makeRef<VideoPanel>();
    return panel->init(url, urlIsLocal, slowUrl, slowUrlIsLocal, mode) ? panel : nullptr;
}

// The order matters. reloadVideo needs canSetSpeed_ and hides loading_, so both are set before it;
// the speed set and the play controls come after addBars, which makes the bottom bar; and
// layOutBottomBar comes last, when the nodes it places have been added.
bool VideoPanel::init(const std::string& url, bool urlIsLocal, const std::string& slowUrl, bool slowUrlIsLocal,
                      int mode) {
    setSize(windowSize());
    setName("video_panel");
    mode_ = mode;
    normal_ = {playableUrl(url, urlIsLocal), urlIsLocal};
    slow_ = {playableUrl(slowUrl, slowUrlIsLocal), slowUrlIsLocal};
    canSetSpeed_ = VVideoView::canSetSpeed();

    auto* board = putGroup(size()).named("board").in(this);
    putNineSlice("v_board_s9.png", 1752, 978).at(kMiddleX, videoMiddleY()).in(board);
    loading_ = put(LoadingPanel::create(false, true, false)).named("loading").z(1).hidden().in(this);
    reloadVideo();
    addBars();
    reloadSpeedSet();
    brightness_ = put(VideoMeter::createBrightness()).at(910, videoMiddleY()).named("brightness").hidden().in(this);
    volume_ = put(VideoMeter::createVolume()).at(1110, videoMiddleY()).named("loudness").hidden().in(this);
    addPlayControls();
    layOutBottomBar();

    schedule("position set", kProgressInterval, [this] {
        // During a seek gesture neither the timeline nor the owner is given the playing position.
        if (gestureMode_ == Gesture::Seek || !view_) return;
        refreshProgress();
        reportProgress(view_->getCurrentPosition(), view_->getDuration());
    });
    listenToTouches();
    return true;
}

void VideoPanel::onEnter() {
    Node::onEnter();
    AudioManager::getInstance()->pauseBackgroundMusic();
}

void VideoPanel::onExit() {
    AudioManager::getInstance()->resumeBackgroundMusic();
    Node::onExit();
}

void VideoPanel::addBars() {
    auto* topLayer = putGroup().in(this);
    topBar_ = addBar(topLayer, "top_bar", topBarPosition(false));
    titleLabel = putLabel("", 60).anchored(anchor::kLeft).at(20, 75).in(topBar_);
    bottomBar = addBar(topLayer, "bottom_bar", bottomBarPosition(false));
    timeline_ = put(makeRef<VideoTimeline>()).in(bottomBar);
}

// Makes a start button and a play/pause switch. In the centre mode the button stands in the
// picture and the switch is always in the bar; in the other modes both share one place in the bar,
// and showPlayControls shows one at a time.
void VideoPanel::addPlayControls() {
    const Skin skin = skinOf(mode_);
    const bool centered = mode_ == MODE_CENTER;

    const auto toggle = VSwitch::create(putButton(skin.play, {}).named("resume").node(),
                                        putButton(skin.pause, {}).named("pause").node(), true);
    playSwitch_ = put(toggle).at(skin.switchX, 75).visible(centered).in(bottomBar);
    // The argument is the face the switch is turning to: turning to the play face means that the
    // video should pause.
    playSwitch_->statusCallback = [this](bool showsPlay) {
        if (showsPlay) return pause();
        // The switch flips after this call, so a refused start can only flip it back later.
        if (!tryStart()) scheduleOnce("start_refused", 0, [this] { playSwitch_->setStatus(!isPlaying()); });
    };

    auto button = putButton(skin.start, [this] { start(); });
    button.named("play");
    playButton_ = centered ? button.at(kMiddleX, videoMiddleY()).running(AZoom::create(1.1f, 0.9f)).in(this)
                           : button.at(skin.switchX, 75).in(bottomBar);
}

void VideoPanel::layOutBottomBar() {
    const bool narrow = mode_ != MODE_CENTER;
    timeline_->setNarrow(narrow);
    for (const char* name : {"speed", "speed_extra"}) {
        if (auto* node = bottomBar->child(name)) node->setX(narrow ? 1200 : 1180);
    }
}

// Position and pictures depend on the mode, so both controls are thrown away and made again, which
// also replaces the pointers to them.
void VideoPanel::setMode(int mode) {
    if (mode == mode_) return;
    mode_ = mode;
    playSwitch_->removeFromParent();
    playButton_->removeFromParent();
    addPlayControls();
    if (mode_ == MODE_CENTER) playButton_->setY(middleY() + 10);
    layOutBottomBar();
}

void VideoPanel::reloadVideo() {
    if (view_) {
        // The listener is cleared before the old view goes, so that it can no longer report to
        // this panel.
        view_->addEventListener({});
        view_->removeFromParent();
    }
    gestureMode_ = Gesture::None;
    gestureStartValue_ = 0;
    // Also cancels a loading sign that the old view had scheduled but not yet shown.
    hideLoading();

    const auto* defaults = UserDefaults::getInstance();
    // The slow version is a substitute for hosts that can't change speed: it is used only there,
    // when it has an address and the stored choice is "slow". Elsewhere the normal version plays
    // at the stored rate.
    const bool slow = !canSetSpeed_ && !slow_.url.empty() && defaults->getString(kVersionKey) == "slow";
    speedName = slow ? "slow" : "normal";
    if (canSetSpeed_) speedRate_ = defaults->getInt(kRateKey, 100);

    const Source& source = slow ? slow_ : normal_;
    view_ = put(VVideoView::create(source.url, source.isLocal))
                .sized(1736, 980)
                .at(kMiddleX, videoMiddleY())
                .z(-1)
                .in(this);
    // view_ may stay null after this, which is why the playback methods test it.
    if (!view_) return;
    view_->addEventListener([this](VideoEvent event) { onVideoEvent(event); });
    if (PlatformUtils::isOnWifi() && Settings::getInstance()->isTrue("enable_preload_video_wifi")) view_->prepare();
    // The rate is kept in percent, so 150 plays at 1.5 times the speed.
    view_->setSpeed(static_cast<float>(speedRate_) / 100);
}

// --- Playback

void VideoPanel::start() {
    tryStart();
}

bool VideoPanel::tryStart() {
    // Calls a copy, since the callback may clear beforeStart while it is running. It is given
    // started_ as it was before this start, so false the first time.
    if (const auto mayStart = beforeStart; mayStart && !mayStart(started_)) return false;
    started_ = true;
    setTopLayerVisible(false, true);
    if (view_) view_->start();
    return true;
}

void VideoPanel::prepare() {
    if (view_) view_->prepare();
}

void VideoPanel::pause() {
    if (isPlaying()) view_->pauseVideo();
}

bool VideoPanel::isPlaying() const {
    return view_ && view_->isPlaying();
}

void VideoPanel::setSlowRate(float rate) {
    // The rate is a divisor in reportProgress, so values near zero are ignored. It has no use
    // where the host can change speed, as the slow version is never loaded there.
    if (!canSetSpeed_ && rate > 0.01f) slowRate_ = rate;
}

void VideoPanel::refreshProgress() {
    if (!view_) return;
    timeline_->setBuffered(view_->getBufferPercent());
    setProgress(view_->getCurrentPosition(), view_->getDuration());
}

void VideoPanel::setProgress(int position, int duration) {
    timeline_->setProgress(position, duration);
}

// Turns times of the slow version into those of the normal one. With a slow rate of 1.5, a
// position of 90000 ms is reported as 60000; fractions are rounded up.
void VideoPanel::reportProgress(int position, int duration) {
    const auto normalTime = [this](int time) {
        return speedName == "normal" ? time : clampToInt(std::ceil(static_cast<float>(time) / slowRate_));
    };
    // Reports through a copy, so the callback stays alive even if the owner replaces onProgress
    // during the call.
    if (const auto report = onProgress) report(normalTime(position), normalTime(duration));
}

// --- The bars

void VideoPanel::setBottomVisible() {
    bottomBar->setPosition(bottomBarPosition(true));
}

void VideoPanel::setTopLayerVisible(bool show, bool force) {
    // `force` repeats a slide to the state the bars are already in, but it does not override
    // controlsMayHide_: after a pause even a forced hide is refused until another event arrives.
    if ((!force && show == controlsShown_) || (!show && !controlsMayHide_)) return;
    controlsShown_ = show;
    unschedule("hideTopLayer");
    topBar_->stopAllActions();
    bottomBar->stopAllActions();
    topBar_->runAction(moveTo(kBarSlideSeconds, topBarPosition(show)));
    bottomBar->runAction(moveTo(kBarSlideSeconds, bottomBarPosition(show)));
    if (show) {
        holdBars(false);
    } else {
        setSpeedListOpen(false);
    }
}

// Bars that are in use stay; once let go, they stay as long again as after a tap.
void VideoPanel::holdBars(bool hold) {
    // Dropping the old timer first makes the four seconds count from the latest call.
    unschedule("hideTopLayer");
    if (!hold) scheduleOnce("hideTopLayer", kBarsStaySeconds, [this] { setTopLayerVisible(false, false); });
}

// --- What the host's player reports

void VideoPanel::onVideoEvent(VideoEvent event) {
    // A failed action leaves the state as it was, so bars held by a pause stay held.
    if (event == VideoEvent::ActionFailed) return;
    controlsMayHide_ = true;
    switch (event) {
        case VideoEvent::Preparing:
        case VideoEvent::BufferingStarted:
        case VideoEvent::SeekStarted: return showLoadingSoon();
        // The controls change to playing while the start is still pending, with the loading sign
        // to follow if it takes long.
        case VideoEvent::StartPending: showLoadingSoon(); return showPlaying();
        case VideoEvent::Prepared: loading_->removeTip(); return refreshProgress();
        case VideoEvent::BufferingEnded:
        case VideoEvent::SeekEnded: return hideLoading();
        case VideoEvent::Playing:
            hideLoading();
            showPlaying();
            return removeBoardWhenPlaying();
        case VideoEvent::Paused:
        case VideoEvent::StartCancelled:
        case VideoEvent::Stopped:
        case VideoEvent::Interrupted: return showPaused();
        case VideoEvent::Completed: return showCompleted();
        case VideoEvent::Error: return showError();
        default: return;
    }
}

void VideoPanel::showLoadingSoon() {
    // The wait of 0.1 s keeps the sign from flashing up during a short delay; hideLoading cancels
    // it if the video is ready sooner.
    if (view_->isStart()) scheduleOnce("show_loading", 0.1f, [this] { loading_->setVisible(true); });
}

void VideoPanel::hideLoading() {
    loading_->setVisible(false);
    unschedule("show_loading");
}

// A view that already plays takes the board away at once: a pause before the first look would keep it up for good,
// and its title under the top bar's.
void VideoPanel::removeBoardWhenPlaying() {
    const auto removeBoard = [this] {
        if (!isPlaying()) return false;
        removeChildByName("board");
        loading_->removeTip();
        return true;
    };
    if (removeBoard()) return;
    // The view may report Playing before isPlaying() agrees, so this looks again every 0.1 s until
    // it does, then stops itself.
    schedule("remove_board", 0.1f, [this, removeBoard] {
        if (removeBoard()) unschedule("remove_board");
    });
}

void VideoPanel::showPlayControls(bool underWay, bool playing) {
    playButton_->setVisible(!underWay);
    if (mode_ != MODE_CENTER) playSwitch_->setVisible(underWay);
    // The switch's true status is the play face, hence the negation.
    playSwitch_->setStatus(!playing);
}

void VideoPanel::showPlaying() {
    showPlayControls(true, true);
    setTopLayerVisible(false, false);
}

void VideoPanel::showPaused() {
    showPlayControls(true, false);
    refreshProgress();
    setTopLayerVisible(true, false);
    // Showing the bars has started the four-second timer; with this flag false, the hide it asks
    // for is refused and the bars stay.
    controlsMayHide_ = false;
}

void VideoPanel::showCompleted() {
    // The owner's onProgress may remove the panel, and the lines after the report still use its
    // members.
    const RefPtr<Node> keepAlive(this);
    const int duration = view_->getDuration();
    // The timer may miss the last moment, so the full duration is reported here as the position.
    reportProgress(duration, duration);
    showPlayControls(false, false);
    setTopLayerVisible(true, false);
    controlsMayHide_ = false;
    meterHintPending_ = false;
}

void VideoPanel::showError() {
    // An error before the first start, for instance while preloading, brings no message.
    if (const std::string message = view_->getLastErrorMessage(); started_ && !message.empty()) toastError(message);
    meterHintPending_ = false;
    showPlayControls(false, false);
    refreshProgress();
    // controlsMayHide_ is still true here, so these bars slide out again after four seconds.
    setTopLayerVisible(true, false);
    hideLoading();
}

}  // namespace qm
