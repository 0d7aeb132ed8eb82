/*
 * Plays a video or sound file with FFmpeg: one worker thread reads, decodes and scales, while the
 * caller takes pictures and the sound device pulls samples, both against one clock. Commands leave
 * their wishes under mutex_, and the worker takes them up between steps. Packets go from
 * readPacket into a queue per stream, through feed into the decoders, then on as pictures to
 * takePicture and, stretched if need be, as sound to fillSound. Results reach the shared queues
 * under the lock and only while isCurrent() holds, so work done for an old position is dropped.
 */
#include "hosts/player/FilePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace qm {
namespace {

// Infinity stands for "no end", so comparisons and std::min with it need no special case.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Each picture ahead takes as much memory as the one shown. The decoder holds the next few, smaller.
constexpr std::size_t kPicturesAhead = 1;
constexpr double kSoundAhead = 0.5;
// Of which this much is stretched to the speed. A buffer of the device's is about 0.02 s.
constexpr double kStretchedAhead = 0.1;
// Sound this far off the clock puts the clock right; sound further off, as after decoding fell behind, is put
// right by skipping or waiting.
constexpr double kSoundSlack = 0.04;
constexpr double kSoundAdrift = 0.5;
// How far ahead of the clock the file must be read before playing on after running dry.
constexpr double kRefill = 1;
// Counted in compressed bytes over both packet queues: 32 MiB here. Reading pauses at the limit
// and goes on as the decoders take packets out.
constexpr std::int64_t kMostQueuedFromNetwork = 32 << 20;
constexpr std::int64_t kMostQueuedFromFile = 8 << 20;
// A stream that has run out of packets while the other holds all that is queued is read for further, up to this:
// its next packet, or the end that lets its decoder give what it holds, lies further on.
constexpr std::int64_t kMostQueuedForAStarvedStream = 64 << 20;
// How long the worker sleeps after a step that found nothing to do; a notify on wake_ ends the
// sleep early.
constexpr auto kIdle = std::chrono::milliseconds(10);
// More threads hold more pictures at once; one keeps up with a full-sized picture at 30 a second.
constexpr int kVideoThreads = 1;
// Rows of a multiple of this many pixels scale faster.
constexpr int kRowAlignment = 16;
constexpr int kLargestSide = 8192;

// The answer picks the protocols allowed, whether the proxy applies, and how much is queued.
// Whatever does not start with these two prefixes is opened as a local file.
bool isNetworkSource(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

// The picture's size on screen, as its pixels' own shape makes it, scaled down to the largest allowed.
MediaEngine::PictureSize pictureSizeOf(const AVFrame& frame) {
    double wide = frame.width, high = frame.height;
    // Pixels that are not square stretch one side and never shrink the other: 720x576 with a shape
    // of 16:15 becomes 768x576, and 720x480 with 8:9 becomes 720x540. An unset shape counts as
    // square.
    if (frame.sample_aspect_ratio.num > 0 && frame.sample_aspect_ratio.den > 0) {
        const double shape = av_q2d(frame.sample_aspect_ratio);
        if (shape > 1) {
            wide *= shape;
        } else {
            high /= shape;
        }
    }
    // The factor is capped at 1, so a small picture is not enlarged.
    const double width = wide * std::min(1.0, MediaEngine::kLargestPictureSide / std::max(wide, high));
    const int pixelsWide =
        std::clamp(static_cast<int>(std::ceil(width / kRowAlignment)) * kRowAlignment, kRowAlignment, kLargestSide);
    // Worked out from the rounded width, so that the rounding does not distort the picture:
    // 1000x500 becomes 1008 wide and therefore 504 high.
    const int pixelsHigh = std::clamp<int>(std::lround(pixelsWide * high / wide), 1, kLargestSide);
    return {pixelsWide, pixelsHigh};
}

// 0 or an error of FFmpeg's.
int openDecoder(AVFormatContext* format, int index, int threads, AVCodecContext** decoder) {
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) return AVERROR_DECODER_NOT_FOUND;
    *decoder = avcodec_alloc_context3(codec);
    if (!*decoder) return AVERROR(ENOMEM);
    int result = avcodec_parameters_to_context(*decoder, parameters);
    (*decoder)->thread_count = threads;
    (*decoder)->pkt_timebase = format->streams[index]->time_base;
    if (result >= 0) result = avcodec_open2(*decoder, codec, nullptr);
    // This also sets the caller's pointer to null, so a decoder that failed to open is not taken
    // for a working one.
    if (result < 0) avcodec_free_context(decoder);
    return std::min(result, 0);
}

// The queue owns its packets. Freeing nulls only the loop's copy of the pointer, so the queue must
// be emptied as well.
void clearPackets(std::deque<AVPacket*>& packets) {
    for (AVPacket* packet : packets) av_packet_free(&packet);
    packets.clear();
}

}  // namespace

FilePlayer::FilePlayer(bool video, bool sound, std::string proxy)
    : video_(video), sound_(sound), proxy_(std::move(proxy)) {
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    lastBeforeTarget_ = av_frame_alloc();
    nextPicture_ = av_frame_alloc();
    if (sound_) {
        device_ = std::make_unique<SoundDevice>(
            [this](float* samples, int frames, int channels, int rate) { fillSound(samples, frames, channels, rate); });
        // Without a device the player still runs: soundQueued() gives 0 and open() sets up no
        // sound decoder.
        if (!device_->isOpen()) device_.reset();
    }
    // Started last, because the worker uses the packet, the frames and the device without checking
    // that they are made.
    worker_ = std::thread(&FilePlayer::work, this);
}

FilePlayer::~FilePlayer() {
    {
        const std::scoped_lock lock(mutex_);
        quit_ = true;
        // Breaks off a read that is blocking inside FFmpeg; otherwise join() could wait for as
        // long as the network does.
        abortReading_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // Only after the join, since the worker asks the device for its rate and channels. It goes
    // before the frames and the other members, as its callback uses this object.
    device_.reset();
    av_frame_free(&nextPicture_);
    av_frame_free(&lastBeforeTarget_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
}

// Commands, on the caller's thread.

void FilePlayer::load(const std::string& source, double start, double end) {
    const std::scoped_lock lock(mutex_);
    // There is a single slot for requests: a second load before the worker gets here simply
    // replaces the first.
    request_ = Request::Load;
    source_ = source;
    start_ = std::max(start, 0.0);
    end_ = end;
    seekWanted_.reset();
    // Events of the earlier source would otherwise be taken for the new one's.
    events_.clear();
    forgetPosition(start_);
    status_ = {};
    // Ends a read still going on for the old source. The worker clears the flag when it takes up
    // the request.
    abortReading_ = true;
    wake_.notify_all();
}

void FilePlayer::unload() {
    const std::scoped_lock lock(mutex_);
    request_ = Request::Unload;
    seekWanted_.reset();
    events_.clear();
    forgetPosition(0);
    status_ = {};
    abortReading_ = true;
    wake_.notify_all();
}

void FilePlayer::seek(double position) {
    const std::scoped_lock lock(mutex_);
    seekWanted_ = std::max(position, 0.0);
    // clockBase_ takes the target at once, before the worker has moved in the file. The read in
    // progress is not broken off; the seek is taken up after the current step.
    forgetPosition(*seekWanted_);
    status_.buffering = false;
    wake_.notify_all();
}

// Needs the lock held. Clears only what is shared with the other threads; packets, decoders and
// decodedSound_ belong to the worker and are reset in seekTo and close.
void FilePlayer::forgetPosition(double position) {
    ready_ = false;
    finishedTold_ = false;
    clockBase_ = position;
    pictures_.clear();
    sounds_.clear();
    soundFramesQueued_ = 0;
}

void FilePlayer::setPaused(bool paused) {
    const std::scoped_lock lock(mutex_);
    // Comes before the change, so that the time gone by is counted under the old state.
    rebaseClock();
    paused_ = paused;
}

void FilePlayer::setSpeed(double rate) {
    const std::scoped_lock lock(mutex_);
    // Fixes the position reached at the old speed. From 10 s, after 4 s at speed 1, the base
    // becomes 14; without this a change to speed 2 would make it jump to 18.
    rebaseClock();
    // Zero, a negative number and NaN all become 1; fillSound divides by the speed.
    speed_ = rate > 0 ? rate : 1;
}

void FilePlayer::setVolume(float volume) {
    const std::scoped_lock lock(mutex_);
    volume_ = std::clamp(volume, 0.f, 1.f);
}

std::optional<MediaEngine::Event> FilePlayer::takeEvent() {
    const std::scoped_lock lock(mutex_);
    if (!events_.empty()) {
        const Event event = events_.front();
        events_.pop_front();
        return event;
    }
    // Finished is not queued by the worker but found here, once the clock gets to the end, and
    // told once until the next load, unload or seek. A player made for video gets no such event
    // and has to ask isAtEnd().
    if (!video_ && !finishedTold_ && atEnd()) {
        finishedTold_ = true;
        return Event::Finished;
    }
    return std::nullopt;
}

MediaEngine::Status FilePlayer::status() const {
    const std::scoped_lock lock(mutex_);
    Status status = status_;
    status.position = clock();
    return status;
}

bool FilePlayer::isAtEnd() const {
    const std::scoped_lock lock(mutex_);
    return atEnd();
}

bool FilePlayer::takePicture(const std::function<std::uint8_t*(PictureSize)>& into) {
    const std::scoped_lock lock(mutex_);
    const double now = clock();
    std::optional<Picture> due;
    // Goes on to the latest picture that is due and drops those before it. The first one after a
    // seek is taken whatever its time, so it shows even while the clock stands still.
    while (!pictures_.empty() && (showNextPicture_ || pictures_.front().time <= now)) {
        due = std::move(pictures_.front());
        pictures_.pop_front();
        showNextPicture_ = false;
    }
    if (!due) return false;
    // The callback must give room for width * height * 4 bytes without gaps between rows, or null
    // to decline, in which case the picture is lost. It runs with the lock held, so a slow one
    // holds up the worker and the sound.
    std::uint8_t* pixels = into(due->size);
    if (pixels) std::memcpy(pixels, due->pixels.data(), due->pixels.size());
    // One buffer is kept for publishPicture to use again, which saves allocating a whole picture
    // each time.
    if (sparePixels_.empty()) sparePixels_.push_back(std::move(due->pixels));
    wake_.notify_all();
    return pixels != nullptr;
}

// The clock, with the lock held.

double FilePlayer::clock() const {
    // Time since clockSince_ counts at the current speed: a base of 10 and 2 s at speed 1.5 give
    // 13. The cap does nothing while endTime_ is still infinite.
    double position = clockBase_;
    if (clockRuns()) position += std::chrono::duration<double>(Clock::now() - clockSince_).count() * speed_;
    return std::min(position, endTime_);
}

// Has to be called before changing something the running clock depends on, such as speed_ or
// paused_, and with the lock held.
void FilePlayer::rebaseClock() {
    clockBase_ = clock();
    clockSince_ = Clock::now();
}

bool FilePlayer::atEnd() const {
    // Until ready_ is set, endTime_ may still be that of the file before.
    return ready_ && clock() >= endTime_;
}

// In seconds of playing at the device, after the stretch: at speed 2, one of them covers two
// seconds of the file.
double FilePlayer::soundQueued() const {
    return device_ ? soundFramesQueued_ / device_->rate() : 0;
}

// The worker.

int FilePlayer::interrupted(void* self) {
    return static_cast<FilePlayer*>(self)->abortReading_ ? 1 : 0;
}

void FilePlayer::work() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // A request goes before a seek because it replaces the file the seek would act on. The
        // lock is let go around the slow work, so commands and the sound thread do not wait for
        // it.
        if (request_ != Request::None) {
            const Request request = std::exchange(request_, Request::None);
            // Copied under the lock, since another load may overwrite the members while this one
            // is being opened.
            const std::string source = source_;
            const double start = start_, end = end_;
            // Cleared in the same locked stretch that takes the request, so a load or unload
            // coming later sets it again and is not missed.
            abortReading_ = false;
            lock.unlock();
            close();
            if (request == Request::Load) open(source, start, end);
            lock.lock();
            continue;
        }
        if (!format_) {
            wake_.wait(lock);
            continue;
        }
        if (seekWanted_) {
            const double target = *std::exchange(seekWanted_, std::nullopt);
            lock.unlock();
            seekTo(target, false);
            lock.lock();
            continue;
        }
        lock.unlock();
        const bool busy = step();
        lock.lock();
        // A command given while step() ran without the lock has already sent its notify, so it is
        // looked for here before sleeping.
        if (!busy && request_ == Request::None && !seekWanted_ && !quit_) wake_.wait_for(lock, kIdle);
    }
    lock.unlock();
    close();
}

void FilePlayer::fail(int code) {
    close();
    // Must be called without the lock, which is taken here. When a newer request waits, the
    // failure concerns a source nobody wants any more and is not told.
    const std::scoped_lock lock(mutex_);
    // A seek asked for meanwhile has nothing left to seek in.
    if (request_ != Request::None) return;
    seekWanted_.reset();
    status_.errorCode = code;
    events_.push_back(Event::Failed);
}

// Only what the source names is reached: the file, or the web server over http(s), TLS verified.
int FilePlayer::openInput(const std::string& source, bool network) {
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return AVERROR(ENOMEM);
    // Set before opening, because opening itself may block on the network. It stays in force for
    // the later reads.
    format->interrupt_callback = {&FilePlayer::interrupted, this};
    AVDictionary* options = nullptr;
    // FFmpeg counts these in microseconds: 5 seconds would be 5000000.
    const std::string timeout = std::to_string(kNetworkTimeoutSeconds * 1'000'000LL);
    av_dict_set(&options, "protocol_whitelist", network ? "http,https,tls,tcp" : "file", 0);
    av_dict_set(&options, "rw_timeout", timeout.c_str(), 0);
    av_dict_set(&options, "timeout", timeout.c_str(), 0);
    av_dict_set(&options, "tls_verify", "1", 0);
    if (network && !proxy_.empty()) av_dict_set(&options, "http_proxy", proxy_.c_str(), 0);
    // The "file:" in front keeps a file name with a colon in it from being read as a protocol. On
    // failure FFmpeg frees the context itself, so the return below leaks nothing.
    const int result = avformat_open_input(&format, (network ? source : "file:" + source).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) return result;
    // Kept before the streams are examined, so that close() frees it should that fail.
    format_ = format;
    return avformat_find_stream_info(format_, nullptr);
}

// Converts the decoded sound to what the device takes, and makes ready to stretch it. Without a conversion the
// sound decoder is given up.
void FilePlayer::prepareSoundConversion() {
    const AVCodecContext* codec = soundStream_.codec;
    AVChannelLayout in{}, out{};
    // Here only the number of channels is known, and the usual layout for that number is assumed.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in, std::max(codec->ch_layout.nb_channels, 1));
    } else {
        av_channel_layout_copy(&in, &codec->ch_layout);
    }
    av_channel_layout_default(&out, device_->channels());
    const bool made = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_FLT, device_->rate(), &in, codec->sample_fmt,
                                          codec->sample_rate, 0, nullptr) >= 0;
    // One channel is heard as loud from both sides, as the app's own sounds are.
    if (made && in.nb_channels == 1) {
        // One row for each output channel with one factor for the single input. The matrix has to
        // be set before swr_init.
        const std::vector<double> everySide(out.nb_channels, 1.0);
        swr_set_matrix(resampler_, everySide.data(), 1);
    }
    if (made && swr_init(resampler_) >= 0) {
        // readPacket queues sound packets by this index, so it is set only once the conversion
        // works.
        soundStream_.index = soundIndex_;
        stretch_ = std::make_unique<soundtouch::SoundTouch>();
        stretch_->setChannels(device_->channels());
        stretch_->setSampleRate(device_->rate());
    } else {
        swr_free(&resampler_);
        avcodec_free_context(&soundStream_.codec);
    }
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
}

void FilePlayer::open(const std::string& source, double start, double end) {
    const bool network = isNetworkSource(source);
    if (const int result = openInput(source, network); result < 0) return fail(result);

    int videoIndex = video_ ? av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    // An attached picture is a still, such as a cover, and not a video to play.
    if (videoIndex >= 0 && (format_->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC)) videoIndex = -1;
    soundIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (soundIndex_ < 0 && videoIndex < 0) return fail(AVERROR_STREAM_NOT_FOUND);
    if (videoIndex >= 0) {
        if (const int result = openDecoder(format_, videoIndex, kVideoThreads, &videoStream_.codec); result < 0)
            return fail(result);
        videoStream_.index = videoIndex;
    }
    // Without a sound device the sound is not decoded, but still read for where the file ends.
    const int soundResult = device_ && soundIndex_ >= 0 ? openDecoder(format_, soundIndex_, 1, &soundStream_.codec) : 0;
    if (device_ && soundIndex_ >= 0 && soundResult == 0) prepareSoundConversion();
    // A video plays on without the sound it cannot decode; a sound alone would be only silence.
    if (videoIndex < 0 && device_ && !soundStream_.decodes())
        return fail(soundResult < 0 ? soundResult : AVERROR_UNKNOWN);
    // Files need not begin at 0. Taking this off makes positions do so: with a start of 1.4 s, a
    // packet stamped 3.4 s is at position 2.
    offset_ = format_->start_time != AV_NOPTS_VALUE ? static_cast<double>(format_->start_time) / AV_TIME_BASE : 0;
    mostQueued_ = network ? kMostQueuedFromNetwork : kMostQueuedFromFile;

    {
        const std::scoped_lock lock(mutex_);
        // The open file is left as it is; work() closes it when it takes up the newer request.
        if (request_ != Request::None) return;
        status_.duration =
            format_->duration != AV_NOPTS_VALUE ? static_cast<double>(format_->duration) / AV_TIME_BASE : 0;
        // An end not after the start means playing to the end of the file.
        stopAt_ = end > start ? end : kNever;
        endTime_ = kNever;
        // A seek asked for while the file was opening wins over the start; work() carries it out
        // next.
        if (seekWanted_) return;
    }
    seekTo(start, true);
}

// Runs on the worker only. It may run twice in a row, after a failure and again for the next
// request, so each thing freed is also left null or empty.
void FilePlayer::close() {
    for (Stream* stream : {&videoStream_, &soundStream_}) {
        clearPackets(stream->packets);
        avcodec_free_context(&stream->codec);
        *stream = {};
    }
    soundIndex_ = -1;
    avformat_close_input(&format_);
    // Unlike the FFmpeg calls around it, this one does not null the pointer.
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    swr_free(&resampler_);
    stretch_.reset();
    decodedSound_.clear();
    decodedSeconds_ = 0;
    av_frame_unref(lastBeforeTarget_);
    av_frame_unref(nextPicture_);
    bytesQueued_ = 0;
    reachedEnd_ = false;
}

void FilePlayer::seekTo(double target, bool fromStart) {
    // A freshly opened file already stands at 0, so a source that cannot seek still plays from the
    // start.
    if (!fromStart || target > 0) {
        // Back to the file's own times, in microseconds: position 2 with an offset of 1.4 gives
        // 3400000.
        const auto at = static_cast<std::int64_t>(std::llround((target + offset_) * AV_TIME_BASE));
        // The target is also the upper bound, so reading resumes at or before it. takeVideoFrame
        // and takeSoundFrame then drop what lies before the target.
        if (avformat_seek_file(format_, -1, std::numeric_limits<std::int64_t>::min(), at, at, 0) < 0) {
            av_seek_frame(format_, -1, at, AVSEEK_FLAG_BACKWARD);
        }
    }
    for (Stream* stream : {&videoStream_, &soundStream_}) {
        clearPackets(stream->packets);
        // Throws away frames of the old position, and lets a decoder that was drained take packets
        // again.
        if (stream->codec) avcodec_flush_buffers(stream->codec);
        stream->drained = stream->done = false;
    }
    if (resampler_) {
        // Closing and starting again drops the samples held inside but keeps the settings.
        swr_close(resampler_);
        swr_init(resampler_);
    }
    decodedSound_.clear();
    decodedSeconds_ = 0;
    stretching_ = false;
    av_frame_unref(lastBeforeTarget_);
    av_frame_unref(nextPicture_);
    bytesQueued_ = 0;
    reachedEnd_ = false;
    fileEnd_ = 0;
    gotPicture_ = gotSound_ = pictureShown_ = false;
    target_ = target;

    const std::scoped_lock lock(mutex_);
    // A newer command has set its own position, which must not be overwritten.
    if (!isCurrent()) return;
    status_.bufferedUntil = target;
    status_.buffering = false;
    showNextPicture_ = true;
    forgetPosition(target);
}

bool FilePlayer::step() {
    bool wantsPicture = false, wantsSound = false;
    {
        const std::scoped_lock lock(mutex_);
        // Looked up once under the lock; the reading and decoding below run without it.
        // decodedSeconds_ is the worker's own.
        wantsPicture = pictures_.size() < kPicturesAhead;
        wantsSound = soundQueued() + decodedSeconds_ < kSoundAhead;
    }
    const auto starved = [](const Stream& stream) {
        return stream.decodes() && !stream.done && stream.packets.empty();
    };
    const std::int64_t most = starved(videoStream_) || starved(soundStream_)
                                  ? std::max(mostQueued_, kMostQueuedForAStarvedStream)
                                  : mostQueued_;
    bool busy = false;
    // At most one packet a step, so commands are noticed soon. If this fails the file, everything
    // is closed and the tests below find nothing to do.
    if (!reachedEnd_ && bytesQueued_ < most) busy |= readPacket();
    // A frame holds a picture when its first buffer is set. Publishing comes before decoding so
    // that the place freed can be filled in the same step.
    if (wantsPicture && nextPicture_->buf[0]) {
        publishPicture(nextPicture_, nextPictureTime_);
        av_frame_unref(nextPicture_);
        busy = true;
    }
    if (videoStream_.decodes() && !videoStream_.done && !nextPicture_->buf[0]) busy |= decodeVideo();
    if (soundStream_.decodes() && !soundStream_.done && wantsSound) busy |= decodeSound();
    busy |= stretchSound();
    // Last, as it judges by what this step has left in the queues.
    noteProgress();
    return busy;
}

bool FilePlayer::readPacket() {
    const int result = av_read_frame(format_, packet_);
    // Nothing to read just now is neither an end nor an error, so the next step tries again.
    if (result == AVERROR(EAGAIN)) return true;
    // A read broken off by a command must not look like the end of the file or a failure; work()
    // turns to the request instead.
    if (result < 0 && abortReading_) return false;
    if (result < 0) {
        // A network that fails half-way ends the file there.
        reachedEnd_ = true;
        // With fileEnd_ at 0 nothing timed has been read since the last seek, so there is nothing
        // to play and the error is told.
        if (result != AVERROR_EOF && fileEnd_ == 0) {
            fail(result);
            return false;
        }
        const std::scoped_lock lock(mutex_);
        if (!isCurrent()) return true;
        // The end asked for or the end found, whichever is earlier: 10 and 8.2 give 8.2. The
        // length the file states serves only when no packet had a time.
        endTime_ = std::min(stopAt_, fileEnd_ > 0 ? fileEnd_ : status_.duration);
        status_.bufferedUntil = std::max({status_.bufferedUntil, status_.duration, fileEnd_});
        return true;
    }

    const AVStream* stream = format_->streams[packet_->stream_index];
    const std::int64_t stamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    // Sound counts here even when it is not decoded, which is why soundIndex_ is kept apart from
    // soundStream_.index.
    const bool used = packet_->stream_index == videoStream_.index || packet_->stream_index == soundIndex_;
    if (used && stamp != AV_NOPTS_VALUE) {
        const double time = stamp * av_q2d(stream->time_base) - offset_;
        // A maximum, because video packets may come in decoding order, which is not the order of
        // showing.
        fileEnd_ = std::max(fileEnd_, time + packet_->duration * av_q2d(stream->time_base));
        const std::scoped_lock lock(mutex_);
        status_.bufferedUntil = std::max(status_.bufferedUntil, time);
        // What comes well after the end asked for is never played.
        if (time > stopAt_ + 1) {
            // The extra second allows for packets that are not in order of time: with an end of
            // 10, a packet at 10.8 is still queued, while one at 11.2 stops the reading.
            reachedEnd_ = true;
            endTime_ = stopAt_;
        }
    }
    Stream* into = packet_->stream_index == videoStream_.index   ? &videoStream_
                   : packet_->stream_index == soundStream_.index ? &soundStream_
                                                                 : nullptr;
    if (into && !reachedEnd_) {
        AVPacket* kept = av_packet_alloc();
        // Moves the data out and leaves packet_ blank, so the unref below does not touch what is
        // queued.
        av_packet_move_ref(kept, packet_);
        bytesQueued_ += kept->size;
        into->packets.push_back(kept);
    }
    av_packet_unref(packet_);
    return true;
}

// Sends the decoder its next packet, or tells it that none come; false when it has to wait for one.
bool FilePlayer::feed(Stream& stream) {
    AVPacket* packet = nullptr;
    if (!stream.packets.empty()) {
        packet = stream.packets.front();
        stream.packets.pop_front();
        bytesQueued_ -= packet->size;
    } else if (reachedEnd_ && !stream.drained) {
        // The packet stays null, which tells the decoder to give what it still holds. The flag
        // makes sure this is sent once.
        stream.drained = true;
    } else {
        return false;
    }
    // The result is not looked at: a packet the decoder refuses is dropped and the next one tried.
    // Both callers feed only after taking out the frames that were ready, so the decoder has room.
    avcodec_send_packet(stream.codec, packet);
    av_packet_free(&packet);
    return true;
}

// One picture at a time, so that the next waits in the decoder's own smaller form until there is room for it.
bool FilePlayer::decodeVideo() {
    const int result = avcodec_receive_frame(videoStream_.codec, frame_);
    // A frame that failed to decode is treated like a decoder wanting more: the next packet goes
    // in.
    if (result < 0 && result != AVERROR_EOF) return feed(videoStream_);
    if (result >= 0) {
        takeVideoFrame(frame_);
        av_frame_unref(frame_);
        return true;
    }
    videoStream_.done = true;
    // Past the last picture, the last one stays.
    if (!gotPicture_ && lastBeforeTarget_->buf[0]) {
        // No picture reached the target, so the last one before it is shown, timed at the target.
        av_frame_move_ref(nextPicture_, lastBeforeTarget_);
        nextPictureTime_ = target_;
        gotPicture_ = true;
    }
    return true;
}

bool FilePlayer::decodeSound() {
    if (!feed(soundStream_)) return false;
    int result = 0;
    while ((result = avcodec_receive_frame(soundStream_.codec, frame_)) >= 0) {
        takeSoundFrame(frame_);
        av_frame_unref(frame_);
    }
    // The loop also ends when the decoder merely wants more packets; only the end of the stream
    // makes it done.
    soundStream_.done = result == AVERROR_EOF;
    return true;
}

void FilePlayer::takeVideoFrame(AVFrame* frame) {
    const AVStream* stream = format_->streams[videoStream_.index];
    const double unit = av_q2d(stream->time_base);
    const std::int64_t stamp =
        frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    const double time = stamp != AV_NOPTS_VALUE ? stamp * unit - offset_ : target_;
    const double rate = av_q2d(stream->avg_frame_rate);
    // The picture's own length, else one from the average rate, such as 0.04 s at 25 a second,
    // else 0.
    const double length = frame->pkt_duration > 0 ? frame->pkt_duration * unit : rate > 0 ? 1 / rate : 0;
    // An exact seek: what ends before the target is only kept, in case nothing comes after it.
    if (!gotPicture_ && time + length <= target_ + 1e-4) {
        // With a target of 10 and pictures 0.04 s long, one at 9.94 ends at 9.98 and is kept here,
        // while one at 9.98 lasts past the target and is shown.
        av_frame_unref(lastBeforeTarget_);
        av_frame_move_ref(lastBeforeTarget_, frame);
        return;
    }
    // The first picture is let through even past the end, as noteProgress waits for one.
    if (gotPicture_ && time >= stopAt_) return;
    av_frame_move_ref(nextPicture_, frame);
    nextPictureTime_ = time;
    gotPicture_ = true;
}

void FilePlayer::publishPicture(AVFrame* frame, double time) {
    // Set before the scaler can fail, so that a picture that cannot be scaled does not keep the
    // file from getting ready.
    pictureShown_ = true;
    const PictureSize size = pictureSizeOf(*frame);
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   size.width, size.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return;
    std::vector<std::uint8_t> pixels;
    {
        const std::scoped_lock lock(mutex_);
        // The lock covers only the handover of the buffer; scaling is slow and runs without it.
        if (!sparePixels_.empty()) {
            pixels = std::move(sparePixels_.back());
            sparePixels_.pop_back();
        }
    }
    pixels.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    std::uint8_t* planes[4] = {pixels.data()};
    const int strides[4] = {size.width * 4};
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const std::scoped_lock lock(mutex_);
    if (isCurrent()) pictures_.push_back({time, size, std::move(pixels)});
}

void FilePlayer::takeSoundFrame(AVFrame* frame) {
    const AVStream* stream = format_->streams[soundStream_.index];
    const int channels = device_->channels();
    const double rate = device_->rate();
    // An upper bound, which counts samples the resampler still holds; swr_convert returns how many
    // there really are.
    const int most = swr_get_out_samples(resampler_, frame->nb_samples);
    if (most <= 0) return;
    std::vector<float> samples(static_cast<std::size_t>(most) * channels);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(samples.data())};
    const int frames =
        swr_convert(resampler_, out, most, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (frames <= 0) return;
    samples.resize(static_cast<std::size_t>(frames) * channels);

    const std::int64_t stamp =
        frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    double time = stamp != AV_NOPTS_VALUE ? stamp * av_q2d(stream->time_base) - offset_ : target_;
    if (!gotSound_ && time < target_) {
        // Cuts off what lies before the target: from 9.99 to 10 at 48000 a second is 480 frames. A
        // piece wholly before it loses everything and is dropped.
        const auto early = std::min<std::size_t>(frames, std::lround((target_ - time) * rate));
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(early * channels));
        time += early / rate;
        if (samples.empty()) return;
    }
    if (time >= stopAt_) return;
    gotSound_ = true;
    decodedSeconds_ += static_cast<double>(frames) / rate;
    // The middle value is how much of the file's time one frame covers; stretched sound has a
    // larger or smaller one.
    decodedSound_.push_back({time, 1 / rate, std::move(samples)});
}

// Stretches the next piece of decoded sound to the speed, when the device will soon need it. Once the sound has
// gone through the stretch it goes on through it until the next seek, its own speed too, so that another speed
// follows on without a seam; what the stretch still holds comes out at the end.
bool FilePlayer::stretchSound() {
    double speed = 1;
    {
        const std::scoped_lock lock(mutex_);
        if (soundQueued() >= kStretchedAhead) return false;
        speed = speed_;
    }
    if (stretching_ && decodedSound_.empty() && soundStream_.done) {
        drainStretch();
        return true;
    }
    if (decodedSound_.empty()) return false;
    Sound piece = std::move(decodedSound_.front());
    decodedSound_.pop_front();
    const int channels = device_->channels();
    const double rate = device_->rate();
    const auto frames = static_cast<int>(piece.samples.size()) / channels;
    decodedSeconds_ = std::max(decodedSeconds_ - frames / rate, 0.0);
    // At normal speed the samples go on untouched, as long as the stretch has not been used since
    // the last seek.
    if (!stretching_ && std::abs(speed - 1) <= 1e-3) {
        queueSound(std::move(piece));
        return true;
    }

    if (!stretching_) {
        stretch_->clear();
        stretchedUntil_ = piece.time;
        stretching_ = true;
    }
    stretch_->setTempo(speed);
    stretchSpeed_ = speed;
    stretch_->putSamples(piece.samples.data(), static_cast<unsigned>(frames));
    // May well be none, as the stretch holds samples back until it has enough; queueSound ignores
    // an empty piece.
    std::vector<float> samples(static_cast<std::size_t>(stretch_->numSamples()) * channels);
    stretch_->receiveSamples(samples.data(), stretch_->numSamples());
    // Takes the old position and moves it on by the file time put out: 4800 frames at 48000 a
    // second and speed 2 cover 0.2 s.
    const double time = std::exchange(stretchedUntil_, stretchedUntil_ + samples.size() / channels * speed / rate);
    queueSound({time, speed / rate, std::move(samples)});
    return true;
}

// Lets out what the stretch still holds.
void FilePlayer::drainStretch() {
    stretch_->flush();
    const int channels = device_->channels();
    std::vector<float> samples(static_cast<std::size_t>(stretch_->numSamples()) * channels);
    stretch_->receiveSamples(samples.data(), stretch_->numSamples());
    // Keeps stretchSound from draining again on the next step.
    stretching_ = false;
    queueSound({stretchedUntil_, stretchSpeed_ / device_->rate(), std::move(samples)});
}

void FilePlayer::queueSound(Sound sound) {
    if (sound.samples.empty()) return;
    const std::scoped_lock lock(mutex_);
    if (!isCurrent()) return;
    // Counted in frames, not samples; fillSound takes them off as they are played or skipped.
    soundFramesQueued_ += static_cast<double>(sound.samples.size()) / device_->channels();
    sounds_.push_back(std::move(sound));
}

// What the worker has done may make the file ready, or show that it has run dry.
void FilePlayer::noteProgress() {
    const std::scoped_lock lock(mutex_);
    // Nothing is open after a failure.
    if (!format_ || !isCurrent()) return;
    if (!ready_) {
        const bool pictureReady = !videoStream_.decodes() || pictureShown_ || (videoStream_.done && !gotPicture_);
        // A video does not wait for its sound, which fillSound fits in later; a sound alone waits
        // for its first piece.
        const bool soundReady = videoStream_.decodes() || !soundStream_.decodes() || gotSound_ || soundStream_.done;
        if (pictureReady && soundReady) {
            ready_ = true;
            // The clock starts here, so the time spent opening and decoding does not count as
            // played.
            clockSince_ = Clock::now();
            events_.push_back(Event::Ready);
        }
        return;
    }
    const auto dry = [](const Stream& stream, bool nothingDecoded) {
        return stream.decodes() && !stream.done && stream.packets.empty() && nothingDecoded;
    };
    // Dry means nothing left at any stage from packets to finished output. After the end has been
    // read, empty queues are normal.
    const bool starving = !reachedEnd_ && (dry(videoStream_, pictures_.empty() && !nextPicture_->buf[0]) ||
                                           dry(soundStream_, sounds_.empty() && decodedSound_.empty()));
    if (starving && !status_.buffering) {
        rebaseClock();
        status_.buffering = true;
    } else if (status_.buffering && (reachedEnd_ || status_.bufferedUntil >= clock() + kRefill)) {
        // Playing on needs more than stopping did, so it does not flicker between the two: with
        // the clock at 20, the file must be read up to 21.
        rebaseClock();
        status_.buffering = false;
    }
}

// SDL's sound thread.

void FilePlayer::fillSound(float* samples, int frames, int channels, int rate) {
    // Whatever is not written below stays silent: while paused, when the queue is empty, or past
    // the end.
    std::fill(samples, samples + static_cast<std::ptrdiff_t>(frames) * channels, 0.f);
    const std::scoped_lock lock(mutex_);
    if (!clockRuns()) return;
    double now = clock();
    int written = 0;
    while (written < frames && !sounds_.empty()) {
        Sound& sound = sounds_.front();
        const std::size_t held = sound.samples.size() / channels;
        const double head = sound.time + sound.used * sound.step;
        // The file time at which the next output frame is heard: from 10, after 480 frames at
        // 48000 a second and speed 2, it is 10.02.
        const double playsAt = now + written * speed_ / rate;
        if (head >= std::min(stopAt_, endTime_)) {
            sounds_.clear();
            soundFramesQueued_ = 0;
            break;
        }
        std::size_t moved = 0;
        // Sound 0.1 s ahead moves the clock by 0.1 s; the next round finds no difference and
        // copies. What this call has already written is taken off the new base.
        if (std::abs(head - playsAt) > kSoundSlack && std::abs(head - playsAt) < kSoundAdrift) {
            // The clock follows the device, which may run a little faster or slower than it.
            clockBase_ = head - written * speed_ / rate;
            clockSince_ = Clock::now();
            now = clockBase_;
            continue;
        }
        // Sound 0.6 s late at normal speed and 48000 a second skips 28800 frames, piece by piece.
        // Sound 1 s early at speed 2 gives half a second of silence, at least one frame so the
        // loop moves on, and no more than this buffer holds.
        if (head < playsAt - kSoundSlack) {
            // Late: what should have played already is skipped.
            moved = std::min(held - sound.used, static_cast<std::size_t>(std::ceil((playsAt - head) / sound.step)));
        } else if (head > playsAt + kSoundSlack) {
            // Early: silence until it is due.
            written += std::clamp(static_cast<int>((head - playsAt) / speed_ * rate), 1, frames - written);
            continue;
        } else {
            moved = std::min<std::size_t>(held - sound.used, frames - written);
            const float* from = sound.samples.data() + sound.used * channels;
            float* to = samples + static_cast<std::ptrdiff_t>(written) * channels;
            for (std::size_t i = 0; i < moved * channels; ++i) to[i] = from[i] * volume_;
            written += static_cast<int>(moved);
        }
        sound.used += moved;
        soundFramesQueued_ -= static_cast<double>(moved);
        // The reference to this piece ends here; the loop takes the next front afresh.
        if (sound.used >= held) sounds_.pop_front();
    }
    // There may be room in the queue now, so the worker need not sleep out its pause.
    wake_.notify_all();
}

}  // namespace qm
