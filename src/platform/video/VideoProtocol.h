#pragma once

namespace qm {

/// What a video view can ask of the host's player, through `host::video::kCallAction`, whose
/// arguments are (view id, action, a, b, c, d, text).
enum class VideoAction {
    Create = 0,  ///< text: the URL; gives the view id
    Destroy = 1,
    Prepare = 2,
    Start = 3,
    Pause = 4,
    BufferPercent = 6,
    Duration = 7,  ///< milliseconds
    Position = 8,  ///< milliseconds
    SetRect = 9,   ///< a to d: x, y, width, height in frame pixels, from the top left
    Seek = 10,     ///< a: milliseconds
    IsPlaying = 11,
    SetVisible = 12,  ///< a: 1 or 0
    HasStarted = 13,
    LastError = 14,  ///< 0 for none
    LastErrorCode = 15,
    LastErrorExtra = 16,
    CreateHidden = 17,  ///< text: the URL; gives the view id
    SetSpeed = 18,      ///< a: the rate in percent
    CanSetSpeed = 19,
};

/// What the host's player reports.
enum class VideoEvent {
    ActionFailed = -2,  ///< also the result of the action that failed
    Preparing = 0,
    Prepared = 1,
    Paused = 2,
    Playing = 3,
    Completed = 4,
    Error = 5,
    BufferingStarted = 6,
    BufferingEnded = 7,
    SeekStarted = 8,
    SeekEnded = 9,
    StartPending = 10,    ///< asked to play before the video was ready
    StartCancelled = 11,  ///< paused before the video was ready
    Stopped = 13,
    Interrupted = 14,  ///< paused by the system
};

}  // namespace qm
