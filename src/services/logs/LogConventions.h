#pragma once

#include <cstdint>

#include "platform/PlatformUtils.h"

namespace qm {

/// What the event log and the trace call this app.
inline constexpr const char* kLogAppName = "qm";

/// Their time: tenths of a second since 1970, by the device's clock.
inline std::int64_t logTime() {
    return PlatformUtils::current() / 100;
}

}  // namespace qm
