#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm {

// Plays one file at a time by the real clock, decoding on threads of its own. It lives in a module of its own
// (libquillmoor_player.so), which the desktop's player loads when it first needs it, so that the app starts
// without the codecs. Commands return at once; `takeEvent` tells what came of them. Times are in seconds.
class MediaEngine {
public:
    enum class Event {
        Ready,     // after loading, and after every seek
        Finished,  // a sound has played out; a video stays on its last picture instead
        Failed,
    };
    struct Status {
        double duration = 0;
        double position = 0;
        double bufferedUntil = 0;
        bool buffering = false;
        int errorCode = 0;
    };
    struct PictureSize {
        int width = 0;
        int height = 0;
    };

    // Pictures are scaled to at most this many pixels on their longer side.
    static constexpr int kLargestPictureSide = 1920;
    // How long a network read may wait.
    static constexpr int kNetworkTimeoutSeconds = 15;

    virtual ~MediaEngine() = default;

    // `source` is an http(s) URL or the full path of a file. An end that is not after the start means the
    // end of the file.
    virtual void load(const std::string& source, double start, double end) = 0;
    virtual void unload() = 0;
    virtual void setPaused(bool paused) = 0;
    // The pitch is kept.
    virtual void setSpeed(double rate) = 0;
    // From 0 to 1.
    virtual void setVolume(float volume) = 0;
    // Exact: the picture is the one shown at `position`.
    virtual void seek(double position) = 0;

    virtual std::optional<Event> takeEvent() = 0;
    virtual Status status() const = 0;
    virtual bool isAtEnd() const = 0;
    // Copies the picture due now, if it is not the one copied last, to where `into` says for its size: opaque
    // RGBA rows, four bytes a pixel. False when there is none, or `into` gives null.
    virtual bool takePicture(const std::function<std::uint8_t*(PictureSize)>& into) = 0;
};

// What the module exports, under the name kCreateMediaEngine. Without `sound`, or without a sound device,
// it plays silently. A `proxy` that is not empty, such as "http://127.0.0.1:9", carries every http(s) source.
using CreateMediaEngine = MediaEngine* (*)(bool video, bool sound, const char* proxy);
inline constexpr const char* kCreateMediaEngine = "qm_create_media_engine";

}  // namespace qm
