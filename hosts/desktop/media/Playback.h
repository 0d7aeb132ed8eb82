#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_event_property;

namespace qm {

struct Libmpv;

// One instance of libmpv, playing one file at a time by the real clock on threads of its own. Commands
// return at once; `poll` tells what came of them. It follows the app's volume, and plays silently without a
// sound device. Times are in seconds.
class Playback {
public:
    enum class Kind { Sound, Video };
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

    // Null without libmpv.
    static std::unique_ptr<Playback> create(Kind kind);
    // What to `load` for an http(s) URL or a file. Empty for anything else: libmpv knows many more protocols,
    // devices among them, and the names come from the service.
    static std::string sourceOf(const std::string& urlOrFile);

    Playback(const Libmpv& mpv, mpv_handle* handle) : mpv_(mpv), handle_(handle) {}
    Playback(const Playback&) = delete;
    ~Playback();

    // An end that is not after the start means the end of the file.
    void load(const std::string& source, double start = 0, double end = 0);
    void unload();
    void setPaused(bool paused) { set("pause", paused ? "yes" : "no"); }
    void setSpeed(double rate) { set("speed", std::to_string(rate)); }
    void seek(double position);

    // Call it every frame until it gives nothing; it also keeps `status` and `picture` up to date.
    std::optional<Event> poll();
    const Status& status() const { return status_; }
    bool isAtEnd() const;
    // Null until a video has a picture.
    Texture* picture() const { return picture_; }

private:
    void run(std::initializer_list<const char*> words);
    void set(const char* property, const std::string& value) { run({"set", property, value.c_str()}); }
    void note(const mpv_event_property& property);
    void followVolume();
    void updatePicture();

    const Libmpv& mpv_;
    mpv_handle* handle_;
    mpv_render_context* renderer_ = nullptr;
    Status status_;
    Size videoSize_;
    RefPtr<Texture> picture_;
    float volume_ = 1;
    bool fileStarted_ = false;  // until then, events belong to the file before
    bool endSeen_ = false;
    bool pictureDue_ = false;
};

}  // namespace qm
