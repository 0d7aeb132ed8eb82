/*
 * Answers the host's clip calls from a small state machine. Pause, resume and stop act at once,
 * while play() only queues a clip, which tick() starts in the next frame and later completes.
 */
#include "tests/support/host/ScriptedClips.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/host/HostMethods.h"

namespace qm::test {

// The handlers capture this object, so it must stay in place while the host may call them.
ScriptedClips::ScriptedClips(TableHost& host) {
    using namespace host::clips;
    host.perform(kPlayTrack, [this](const HostArguments& arguments) {
        play({arguments[0].asString(), arguments[1].asInt(), arguments[2].asDouble(), arguments[3].asDouble(),
              arguments[4].asInt()});
    });
    host.perform(kPause, [this](const HostArguments&) {
        // Remembered even when nothing plays yet, so that a clip still pending starts out paused.
        paused_ = true;
        if (isPlaying()) {
            state_ = AudioTrackState::Paused;
        }
    });
    host.perform(kResume, [this](const HostArguments&) {
        paused_ = false;
        if (state_ == AudioTrackState::Paused) {
            state_ = AudioTrackState::Playing;
        }
    });
    host.perform(kStop, [this](const HostArguments&) {
        pending_ = false;
        state_ = AudioTrackState::Stopped;
    });
    host.provide(kGetCurrentState, [this](const HostArguments&) { return static_cast<int>(state_); });
    host.provide(kGetCurrentTrackId, [this](const HostArguments&) { return currentId_; });
    host.provide(kGetTargetTrackId, [this](const HostArguments&) { return played_.empty() ? -1 : played_.back().id; });
    host.provide(kHasTaskTodo, [this](const HostArguments&) { return pending_ ? 1 : 0; });
}

void ScriptedClips::play(Clip clip) {
    // From 2 to 4.5 lasts 2.5 seconds; an end not after the start means longestSeconds.
    secondsLeft_ = clip.end > clip.start ? std::min(clip.end - clip.start, longestSeconds) : longestSeconds;
    played_.push_back(std::move(clip));
    pending_ = true;
    paused_ = false;
    ticker_.run();
}

void ScriptedClips::tick(float seconds) {
    // Of several clips asked for within one frame, only the last starts. The starting frame takes
    // nothing off its time.
    if (std::exchange(pending_, false)) {
        currentId_ = played_.back().id;
        state_ = paused_ ? AudioTrackState::Paused : AudioTrackState::Playing;
        if (!std::filesystem::exists(played_.back().path)) {
            state_ = AudioTrackState::Failed;
        }
    } else if (isPlaying()) {
        secondsLeft_ -= seconds;
        if (secondsLeft_ <= 0) {
            state_ = AudioTrackState::Completed;
        }
    }
}

}  // namespace qm::test
