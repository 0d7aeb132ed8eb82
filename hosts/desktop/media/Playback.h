#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"
#include "hosts/player/MediaEngine.h"

namespace qm {

// Plays one file at a time by the real clock, on threads of its own. Commands return at once; `poll` tells what
// came of them. It follows the app's volume, and plays silently without a sound device. Times are in seconds.
class Playback {
public:
    enum class Kind { Sound, Video };
    using Event = MediaEngine::Event;
    using Status = MediaEngine::Status;

    // Null without the media module.
    static std::unique_ptr<Playback> create(Kind kind);
    // What to `load` for an http(s) URL or a file. Empty for anything else: the names come from the service,
    // and no other protocol, nor a device, may be reached through them.
    static std::string sourceOf(const std::string& urlOrFile);

    explicit Playback(std::unique_ptr<MediaEngine> engine) : engine_(std::move(engine)) {}
    Playback(const Playback&) = delete;

    // An end that is not after the start means the end of the file.
    void load(const std::string& source, double start = 0, double end = 0);
    void unload() { engine_->unload(); }
    void setPaused(bool paused) { engine_->setPaused(paused); }
    // The pitch is kept.
    void setSpeed(double rate) { engine_->setSpeed(rate); }
    void seek(double position) { engine_->seek(position); }

    // Call it every frame until it gives nothing; it also keeps `status` and `picture` up to date.
    std::optional<Event> poll();
    const Status& status() const { return status_; }
    bool isAtEnd() const { return engine_->isAtEnd(); }
    // Null until a video has a picture.
    Texture* picture() const { return picture_; }

private:
    void followVolume();
    void updatePicture();

    std::unique_ptr<MediaEngine> engine_;
    Status status_;
    RefPtr<Texture> picture_;
    float volume_ = -1;
};

}  // namespace qm
