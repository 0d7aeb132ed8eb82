#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/desktop/media/Playback.h"
#include "platform/video/VideoProtocol.h"

namespace qm {

// The player behind one video view. It costs nothing until it is prepared or started, and starting it
// after an error tries again. Times are in milliseconds.
class VideoPlayer {
public:
    enum class Error { None = 0, NoPlayer = 1, BadSource = 2, CannotPlay = 3 };

    explicit VideoPlayer(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }

    void prepare();
    void start();
    void pause();
    // Pauses on the system's behalf.
    void interrupt();
    void seek(int position);
    void setSpeed(double rate);

    int duration() const;
    int position() const;
    int bufferPercent() const;
    bool isPlaying() const { return prepared_ && wantsToPlay_; }
    bool hasStarted() const { return started_; }
    Error error() const { return error_; }
    int errorCode() const { return errorCode_; }
    Texture* picture() const { return playback_ ? playback_->picture() : nullptr; }

    // Call it every frame.
    void update();
    // What has happened since it was last asked.
    std::vector<VideoEvent> takeEvents() { return std::exchange(events_, {}); }

private:
    void onReady();
    void complete();
    void fail(Error error, int code = 0);
    void stopPlaying(VideoEvent event);

    std::string url_;
    std::unique_ptr<Playback> playback_;
    std::vector<VideoEvent> events_;
    std::optional<int> seekingTo_;
    double speed_ = 1;
    Error error_ = Error::None;
    int errorCode_ = 0;
    bool prepared_ = false;
    bool wantsToPlay_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool buffering_ = false;
};

}  // namespace qm
