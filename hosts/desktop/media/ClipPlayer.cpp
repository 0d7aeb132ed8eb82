/*
 * Plays clips through a single Playback, which is made for the first clip that has a source and is
 * then reused. Commands set the state at once, and update() moves it on from the events that the
 * playback reports.
 */
#include "hosts/desktop/media/ClipPlayer.h"

namespace qm {

void ClipPlayer::play(const std::string& file, int trackId, double start, double end) {
    stop();
    trackId_ = trackId;
    // Set ahead of the early returns, so that a clip without a source or a player ends up as
    // Failed.
    state_ = AudioTrackState::Failed;
    const std::string source = Playback::sourceOf(file);
    if (source.empty()) return;
    if (!playback_) playback_ = Playback::create(Playback::Kind::Sound);
    if (!playback_) return;

    playback_->load(source, start, end);
    state_ = AudioTrackState::Preparing;
    // Has to follow Preparing, since setPaused() ignores calls without a clip; it also clears a
    // pause left from the clip before.
    setPaused(false);
}

void ClipPlayer::pause() {
    setPaused(true);
}

void ClipPlayer::resume() {
    setPaused(false);
}

void ClipPlayer::setPaused(bool paused) {
    if (!hasClip()) return;
    paused_ = paused;
    playback_->setPaused(paused);
}

void ClipPlayer::stop() {
    if (!hasClip()) return;
    playback_->unload();
    state_ = AudioTrackState::Stopped;
}

AudioTrackState ClipPlayer::state() const {
    return hasClip() && paused_ ? AudioTrackState::Paused : state_;
}

void ClipPlayer::update() {
    if (!playback_) return;
    while (const auto event = playback_->poll()) {
        // Events that arrive after a stop or a failure are drained without changing the state.
        if (!hasClip()) continue;
        switch (*event) {
            case Playback::Event::Ready: state_ = AudioTrackState::Playing; break;
            case Playback::Event::Finished: state_ = AudioTrackState::Completed; break;
            case Playback::Event::Failed: state_ = AudioTrackState::Failed; break;
        }
    }
}

}  // namespace qm
