/*
 * Forwards clip playback to the host and learns its progress by polling. The only state kept here
 * is the counter for fresh track ids; the player's state, its current clip and any waiting clip
 * are asked of the host on each call.
 */
#include "platform/VAudioTrack.h"

#include "platform/host/HostMethods.h"

namespace qm {
namespace {

// Given as the fallback because an empty HostValue would read as 0, which a caller may have passed
// as a real id.
constexpr int kNoTrack = -1;

}  // namespace

int VAudioTrack::playTrack(const std::string& path, int trackId, double start, double end, int mode, int /*channel*/) {
    // The counter starts at 10000, so the first fresh id is 10001. An id chosen by the caller
    // leaves the counter alone.
    const int id = trackId < 0 ? ++lastTrackId_ : trackId;
    callHost(host::clips::kPlayTrack, {path, id, start, end, mode});
    return id;
}

void VAudioTrack::pause(int /*channel*/) {
    callHost(host::clips::kPause);
}

void VAudioTrack::resume(int /*channel*/) {
    callHost(host::clips::kResume);
}

void VAudioTrack::stop(int /*channel*/) {
    callHost(host::clips::kStop);
}

bool VAudioTrack::isTrackEnd(int trackId) const {
    const AudioTrackState state = getCurrentState();
    const bool ended = state == AudioTrackState::Completed || state == AudioTrackState::Failed;
    // If clip 7 has completed while clip 8 waits to start, this is false for 7. Stopped is not
    // counted as an end.
    return ended && getCurrentTrackId() == trackId && !hasTaskTodo();
}

AudioTrackState VAudioTrack::getCurrentState(int /*channel*/) const {
    return static_cast<AudioTrackState>(callHost(host::clips::kGetCurrentState).asInt());
}

int VAudioTrack::getCurrentTrackId(int /*channel*/) const {
    return callHost(host::clips::kGetCurrentTrackId, {}, kNoTrack).asInt();
}

int VAudioTrack::getTargetTrackId(int /*channel*/) const {
    return callHost(host::clips::kGetTargetTrackId, {}, kNoTrack).asInt();
}

bool VAudioTrack::hasTaskTodo(int /*channel*/) const {
    return callHost(host::clips::kHasTaskTodo).asInt() != 0;
}

}  // namespace qm
