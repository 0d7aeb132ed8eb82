#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "platform/video/VideoProtocol.h"

namespace qm {

class Label;
class LoadingPanel;
class VideoMeter;
class VideoTimeline;
class VSwitch;
class VVideoView;

/// The app's video player, as large as the screen: the host's view under a title strip and a bottom bar. Drags seek
/// and set brightness and volume. The child "board" stands in the picture's place until the video plays, and the
/// background music rests while the panel is on stage. Times are in milliseconds.
/// VideoScreen.h has what the screens around it share.
class VideoPanel : public Node {
public:
    /// Where the play control is.
    enum Mode : int {
        MODE_CENTER = 0,      // In the middle of the picture.
        MODE_PLAY_RIGHT = 1,  // In the bottom bar, leaving its left end to the owner.
        MODE_PLAY_LEFT = 2,   // In the bottom bar, leaving its right end to the owner.
    };

    /// The slow version may be empty.
    static RefPtr<VideoPanel> create(const std::string& url, bool urlIsLocal, const std::string& slowUrl,
                                     bool slowUrlIsLocal, int mode);
    virtual bool init(const std::string& url, bool urlIsLocal, const std::string& slowUrl, bool slowUrlIsLocal,
                      int mode);

    /// Asked before every start; false holds playback back. It may clear itself.
    std::function<bool(bool alreadyStarted)> beforeStart;
    /// Told `speedName` after a change of version.
    std::function<void(const std::string& speedName)> onSpeedChanged;
    /// Told twice a second and at the end, in the time of the normal version.
    std::function<void(int position, int duration)> onProgress;

    /// The version in the view, "normal" or "slow". For reading only.
    std::string speedName = "normal";
    /// Owners may add buttons to the one and set the text of the other.
    Node* bottomBar = nullptr;
    Label* titleLabel = nullptr;

    /// Starts or resumes.
    void start();
    void pause();
    void prepare();
    /// How many times longer the slow version lasts.
    void setSlowRate(float rate);
    void setMode(int mode);
    void setSpeedSetVisible(bool visible);
    /// Puts the bottom bar in view at once, until playback starts.
    void setBottomVisible();
    /// Slides both bars in or out. They stay in while the video is paused or over.
    void setTopLayerVisible(bool show, bool force);

    void reloadVideo();
    void reloadSpeedSet();
    void reloadSpeedRateSet();
    void refreshProgress();
    void setProgress(int position, int duration);
    /// Both take 0 to 1, and only move the meter.
    void setVolumePercent(float fraction);
    void setBrightnessPercent(float fraction);

    void onEnter() override;
    void onExit() override;

private:
    enum class Gesture { None, Undecided, Seek, Brightness, Volume };

    struct Source {
        std::string url;
        bool isLocal = false;
    };

    void addBars();
    void addPlayControls();
    void layOutBottomBar();
    bool tryStart();
    bool isPlaying() const;
    void showPlayControls(bool underWay, bool playing);
    void reportProgress(int position, int duration);

    void onVideoEvent(VideoEvent event);
    void showLoadingSoon();
    void hideLoading();
    void removeBoardWhenPlaying();
    void showPlaying();
    void showPaused();
    void showCompleted();
    void showError();
    void holdBars(bool hold);

    // VideoPanelSpeed.cpp
    struct SpeedChoice;
    void addSpeedSet(const std::string& caption, const std::string& listFrame, const std::vector<SpeedChoice>& choices);
    void setSpeedListOpen(bool open);
    void chooseVersion(const std::string& name);
    void chooseRate(int percent);

    // VideoPanelGestures.cpp
    void listenToTouches();
    void onSingleTap();
    void chooseGesture(const Touch& touch);
    void drag(const Touch& touch);
    void endDrag(const Touch& touch);
    int seekTarget(const Touch& touch) const;
    void hideMeters();

    static constexpr const char* kVersionKey = "video_speed";
    static constexpr const char* kRateKey = "video_speed_rate";

    Source normal_;
    Source slow_;
    int mode_ = MODE_CENTER;
    bool canSetSpeed_ = false;
    int speedRate_ = 100;
    float slowRate_ = 1;

    bool started_ = false;
    bool controlsShown_ = false;
    bool controlsMayHide_ = true;
    bool meterHintPending_ = true;
    Gesture gestureMode_ = Gesture::None;
    float gestureStartValue_ = 0;

    VVideoView* view_ = nullptr;
    Node* topBar_ = nullptr;
    VideoTimeline* timeline_ = nullptr;
    Node* playButton_ = nullptr;
    VSwitch* playSwitch_ = nullptr;
    VideoMeter* brightness_ = nullptr;
    VideoMeter* volume_ = nullptr;
    LoadingPanel* loading_ = nullptr;
};

}  // namespace qm
