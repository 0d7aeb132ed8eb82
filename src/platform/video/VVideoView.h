#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Node.h"
#include "platform/video/VideoProtocol.h"

namespace qm {

/// Stands in the scene for a video player of the host, which lives exactly as long as the view and
/// follows its place on the screen. Anchored at its centre. Times are in milliseconds.
class VVideoView : public Node {
public:
    using Listener = std::function<void(VideoEvent)>;

    /// The host tells a local path from a URL by itself.
    static RefPtr<VVideoView> create(const std::string& url, bool /*isLocal*/ = false) {
        return makeRef<VVideoView>(url);
    }

    explicit VVideoView(std::string url);
    ~VVideoView() override;

    const std::string& getUrl() const { return url_; }

    /// There is one listener; a second replaces the first.
    void addEventListener(Listener listener) { listener_ = std::move(listener); }
    void onPlayEvent(VideoEvent event);

    void prepare() { act(VideoAction::Prepare); }
    void start() { act(VideoAction::Start); }
    void pauseVideo() { act(VideoAction::Pause); }
    void seekTo(int milliseconds) { act(VideoAction::Seek, milliseconds); }
    /// 1 is the normal speed.
    void setSpeed(float rate) { act(VideoAction::SetSpeed, static_cast<int>(rate * 100)); }
    static bool canSetSpeed();

    int getDuration() const { return act(VideoAction::Duration); }
    int getCurrentPosition() const { return act(VideoAction::Position); }
    int getBufferPercent() const { return act(VideoAction::BufferPercent); }
    bool isPlaying() const { return act(VideoAction::IsPlaying) != 0; }
    /// Whether playback has been started at least once.
    bool isStart() const { return act(VideoAction::HasStarted) != 0; }

    int getLastError() const { return act(VideoAction::LastError); }
    int getLastErrorCode() const { return act(VideoAction::LastErrorCode); }
    int getLastErrorExtra() const { return act(VideoAction::LastErrorExtra); }
    /// For the pupil; empty when there was no error.
    std::string getLastErrorMessage() const;

    /// The device's media volume, 0 to 100.
    static float getVolumn();
    static void setVolumn(float volume);

    /// In frame pixels, from the top left. Drawing the view does this whenever it has moved.
    void setVideoRect(int x, int y, int width, int height);

    void setVisible(bool visible) override;
    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    int act(VideoAction action, int argument = 0) const;

    std::string url_;
    int viewId_;
    Listener listener_;
    std::optional<Rect> placedAt_;
};

}  // namespace qm
