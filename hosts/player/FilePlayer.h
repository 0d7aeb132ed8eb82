#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "hosts/player/MediaEngine.h"
#include "hosts/player/SoundDevice.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;
namespace soundtouch {
class SoundTouch;
}

namespace qm {

// The media engine, on FFmpeg's libraries. One thread of its own reads the file ahead and decodes what the
// picture and the sound will need next; SDL's sound thread takes the sound from it; the caller's thread takes
// the pictures. The clock is the real one, scaled by the speed, and the sound follows it.
class FilePlayer final : public MediaEngine {
public:
    FilePlayer(bool video, bool sound, std::string proxy = {});
    FilePlayer(const FilePlayer&) = delete;
    ~FilePlayer() override;

    void load(const std::string& source, double start, double end) override;
    void unload() override;
    void setPaused(bool paused) override;
    void setSpeed(double rate) override;
    void setVolume(float volume) override;
    void seek(double position) override;

    std::optional<Event> takeEvent() override;
    Status status() const override;
    bool isAtEnd() const override;
    bool takePicture(const std::function<std::uint8_t*(PictureSize)>& into) override;

private:
    using Clock = std::chrono::steady_clock;
    enum class Request { None, Load, Unload };
    struct Picture {
        double time = 0;
        PictureSize size;
        std::vector<std::uint8_t> pixels;
    };
    // Samples ready for the sound device, stretched to the speed they were decoded at.
    struct Sound {
        double time = 0;  // of the first frame
        double step = 0;  // between frames
        std::vector<float> samples;
        std::size_t used = 0;  // frames
    };
    // What the worker reads of one stream of the file.
    struct Stream {
        int index = -1;
        AVCodecContext* codec = nullptr;
        std::deque<AVPacket*> packets;
        bool drained = false;  // the decoder has been told that no more packets come
        bool done = false;     // and has given all its frames
        bool decodes() const { return codec != nullptr; }
    };

    // On the worker's thread.
    void work();
    void open(const std::string& source, double start, double end);
    int openInput(const std::string& source, bool network);
    void prepareSoundConversion();
    void close();
    void fail(int code);
    void seekTo(double target, bool fromStart);
    bool step();
    bool readPacket();
    bool feed(Stream& stream);
    bool decodeVideo();
    bool decodeSound();
    void takeVideoFrame(AVFrame* frame);
    void publishPicture(AVFrame* frame, double time);
    void takeSoundFrame(AVFrame* frame);
    bool stretchSound();
    void drainStretch();
    void queueSound(Sound sound);
    void noteProgress();
    bool isCurrent() const { return request_ == Request::None && !seekWanted_; }
    static int interrupted(void* self);

    // On SDL's sound thread.
    void fillSound(float* samples, int frames, int channels, int rate);

    // With the lock held.
    // Drops what was decoded for the place before, and stops the clock at `position` until the file is ready.
    void forgetPosition(double position);
    double clock() const;
    bool clockRuns() const { return ready_ && !paused_ && !status_.buffering; }
    // Before anything that changes how the clock runs.
    void rebaseClock();
    bool atEnd() const;
    double soundQueued() const;

    const bool video_;
    const bool sound_;
    const std::string proxy_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    Request request_ = Request::None;
    std::string source_;
    double start_ = 0;
    double end_ = 0;
    std::optional<double> seekWanted_;
    std::deque<Event> events_;
    Status status_;
    bool opened_ = false;
    bool ready_ = false;
    bool finishedTold_ = false;
    bool paused_ = false;
    bool showNextPicture_ = false;
    double speed_ = 1;
    float volume_ = 1;
    double clockBase_ = 0;  // the position when the clock was last rebased
    Clock::time_point clockSince_;
    double stopAt_ = 0;   // the end asked for, or infinity
    double endTime_ = 0;  // where playing stops, once known, or infinity
    std::deque<Picture> pictures_;
    std::vector<std::vector<std::uint8_t>> sparePixels_;
    std::deque<Sound> sounds_;
    double soundFramesQueued_ = 0;

    // The worker's own.
    std::atomic<bool> abortReading_ = false;
    AVFormatContext* format_ = nullptr;
    Stream videoStream_;
    Stream soundStream_;
    int soundIndex_ = -1;  // read for its end even when it is not decoded
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* lastBeforeTarget_ = nullptr;
    AVFrame* nextPicture_ = nullptr;  // decoded, waiting for room
    double nextPictureTime_ = 0;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    // Changes the speed of the sound but not its pitch.
    std::unique_ptr<soundtouch::SoundTouch> stretch_;
    // Decoded sound at its own speed, stretched only shortly before the device needs it, so that another speed
    // is soon heard.
    std::deque<Sound> decodedSound_;
    double decodedSeconds_ = 0;
    bool stretching_ = false;    // the stretch holds sound since it was last emptied
    double stretchedUntil_ = 0;  // the time of what comes out of it next
    double stretchSpeed_ = 1;
    double offset_ = 0;  // the file's start time
    double target_ = 0;  // of the last seek: what comes before it is not shown
    double fileEnd_ = 0;
    bool reachedEnd_ = false;
    bool gotPicture_ = false;  // since the seek
    bool pictureShown_ = false;
    bool gotSound_ = false;
    std::int64_t bytesQueued_ = 0;
    std::int64_t mostQueued_ = 0;

    // Made first and closed last: the worker reads its format, and its sound thread calls into what is above.
    std::unique_ptr<SoundDevice> device_;
    std::thread worker_;
};

}  // namespace qm
