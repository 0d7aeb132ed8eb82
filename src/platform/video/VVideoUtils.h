#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// Gets videos ready before the pupil asks for them.
class VVideoUtils : public Singleton<VVideoUtils> {
public:
    /// Starts buffering in a hidden player, which the host disposes of as it sees fit.
    static void preloadVideo(const std::string& url);
};

}  // namespace qm
