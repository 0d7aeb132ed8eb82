#pragma once

#include <memory>

#include "hosts/player/MediaEngine.h"

namespace qm {

// The module that plays video and sound, beside this library. Linking it would make every start load the codecs,
// so it is loaded when first needed.
class MediaModule {
public:
    // Null when the module or the libraries that it needs are missing.
    // Its http(s) sources go through `proxy` unless it is empty.
    static std::unique_ptr<MediaEngine> create(bool video, const std::string& proxy);
};

}  // namespace qm
