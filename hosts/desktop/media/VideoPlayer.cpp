/*
 * Runs one video as a small state machine over a Playback. Commands record what is wanted, even
 * before the video is ready, and queue events for the view; update() polls the playback, and
 * onReady() then applies the place and the start that were waiting. A failure drops the playback,
 * so that the next prepare() or start() opens the source afresh.
 */
#include "hosts/desktop/media/VideoPlayer.h"

#include <algorithm>
#include <limits>

namespace qm {
namespace {

int toMilliseconds(double seconds) {
    // Clamped before the cast, since converting a double beyond the range of int is undefined; 2.5
    // seconds give 2500.
    return static_cast<int>(std::clamp<double>(seconds * 1000, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void VideoPlayer::prepare() {
    if (playback_) return;
    error_ = Error::None;
    errorCode_ = 0;
    const std::string source = Playback::sourceOf(url_);
    if (source.empty()) return fail(Error::BadSource);
    playback_ = Playback::create(Playback::Kind::Video);
    if (!playback_) return fail(Error::NoPlayer);

    // Opened paused: preparing alone must not play, and start() lifts the pause once the video is
    // ready.
    playback_->setPaused(true);
    playback_->setSpeed(speed_);
    playback_->load(source);
    events_.push_back(VideoEvent::Preparing);
}

void VideoPlayer::start() {
    if (wantsToPlay_) return;
    started_ = true;
    prepare();
    if (!playback_) return;
    // Starting a video that has completed plays it again from the beginning.
    if (completed_) seek(0);
    wantsToPlay_ = true;
    if (prepared_) playback_->setPaused(false);
    events_.push_back(prepared_ ? VideoEvent::Playing : VideoEvent::StartPending);
}

void VideoPlayer::pause() {
    stopPlaying(prepared_ ? VideoEvent::Paused : VideoEvent::StartCancelled);
}

void VideoPlayer::interrupt() {
    stopPlaying(VideoEvent::Interrupted);
}

void VideoPlayer::stopPlaying(VideoEvent event) {
    // Nothing happens, and no event is queued, unless a start is in force. That also guarantees a
    // playback: start() sets the flag only when there is one, and fail() clears it.
    if (!std::exchange(wantsToPlay_, false)) return;
    playback_->setPaused(true);
    events_.push_back(event);
}

// Before the video is ready, the place is kept for then.
void VideoPlayer::seek(int position) {
    seekingTo_ = std::max(position, 0);
    completed_ = false;
    if (!prepared_) return;
    playback_->seek(*seekingTo_ / 1000.0);
    events_.push_back(VideoEvent::SeekStarted);
}

void VideoPlayer::setSpeed(double rate) {
    speed_ = std::clamp(rate, 0.25, 4.0);
    if (playback_) playback_->setSpeed(speed_);
}

int VideoPlayer::duration() const {
    return playback_ ? toMilliseconds(playback_->status().duration) : 0;
}

int VideoPlayer::position() const {
    // A pending seek reports its target rather than the old place, limited to the duration, which
    // is 0 while unknown.
    if (!playback_ || completed_) return duration();
    return std::min(seekingTo_.value_or(toMilliseconds(playback_->status().position)), duration());
}

int VideoPlayer::bufferPercent() const {
    // A duration other than 0 implies that there is a playback, so the code below may use it and
    // divide by its duration.
    if (duration() == 0) return 0;
    if (Playback::sourceOf(url_).starts_with('/')) return 100;
    const auto& status = playback_->status();
    // Rounded up: 12.1 seconds buffered out of 60 are 20.2 percent and give 21.
    return static_cast<int>(std::clamp(std::ceil(100 * status.bufferedUntil / status.duration), 0.0, 100.0));
}

void VideoPlayer::update() {
    if (!playback_) return;
    while (const auto event = playback_->poll()) {
        // A video that plays stays open at its end, so one that finishes had nothing to play.
        if (event != Playback::Event::Ready) return fail(Error::CannotPlay, playback_->status().errorCode);
        onReady();
    }
    if (std::exchange(buffering_, playback_->status().buffering) != playback_->status().buffering) {
        events_.push_back(buffering_ ? VideoEvent::BufferingStarted : VideoEvent::BufferingEnded);
    }
    // While a seek is pending, the end reached may belong to the place before it, so it does not
    // count.
    if (isPlaying() && !seekingTo_ && playback_->isAtEnd()) complete();
}

void VideoPlayer::onReady() {
    const auto target = std::exchange(seekingTo_, std::nullopt);
    // The first Ready means that the video is open; each later one ends a seek.
    if (std::exchange(prepared_, true)) return events_.push_back(VideoEvent::SeekEnded);

    events_.push_back(VideoEvent::Prepared);
    // Now that `prepared_` is set, this reaches the playback and makes the seek pending again.
    if (target) seek(*target);
    // The flag is cleared first, since start() returns at once while it is set. This time start()
    // lifts the pause and reports Playing instead of StartPending.
    if (std::exchange(wantsToPlay_, false)) {
        start();
    } else if (started_) {
        // The start was cancelled, and the wait for it is over.
        events_.push_back(VideoEvent::BufferingEnded);
    }
}

void VideoPlayer::complete() {
    completed_ = true;
    stopPlaying(VideoEvent::Completed);
}

void VideoPlayer::fail(Error error, int code) {
    error_ = error;
    errorCode_ = code;
    // The speed, a pending seek and `started_` are kept, so a new attempt takes up the same speed
    // and place.
    playback_.reset();
    prepared_ = wantsToPlay_ = completed_ = buffering_ = false;
    events_.push_back(VideoEvent::Error);
}

}  // namespace qm
