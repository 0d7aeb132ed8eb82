#include "hosts/player/FilePlayer.h"

extern "C" {
#include <libavutil/log.h>
}

// What the desktop's player finds in this module by name.
extern "C" __attribute__((visibility("default"))) qm::MediaEngine* qm_create_media_engine(bool video, bool sound,
                                                                                          const char* proxy) {
    // Files that cannot be played are told through the engine's events, not on the terminal.
    av_log_set_level(AV_LOG_QUIET);
    return new qm::FilePlayer(video, sound, proxy ? proxy : "");
}
