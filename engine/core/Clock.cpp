/*
 * Tells the time from a replaceable source and falls back to the system clock while that source is
 * empty.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace qm {
namespace {

Clock::Source& currentSource() {
    // Built on first use, so it is ready even for another file's static initialiser.
    static Clock::Source source;
    return source;
}

}  // namespace

std::int64_t Clock::milliseconds() {
    if (currentSource()) return currentSource()();
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::use(Source source) {
    currentSource() = std::move(source);
}

}  // namespace qm
