#include "tests/support/PeakMemory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/render/PixelAllocator.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QM_TEST_SANITIZED 1
// The sanitizers' runtimes have these; the compiler ships no header for them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                                         void (*onRelease)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);
#endif

namespace qm::test {
namespace {

#ifdef QM_TEST_SANITIZED

// Blocks allocated before the hooks may be freed after them, so these may fall below zero.
std::atomic<std::int64_t> inUse = 0, mostInUse = 0;

void noteAllocation(const volatile void*, std::size_t size) {
    const auto added = static_cast<std::int64_t>(size);
    const std::int64_t now = inUse.fetch_add(added, std::memory_order_relaxed) + added;
    std::int64_t most = mostInUse.load(std::memory_order_relaxed);
    while (now > most && !mostInUse.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
}

void noteRelease(const volatile void* block) {
    inUse.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

#else

// In bytes; 0 when the line is missing.
std::size_t statusLine(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name + ":")) return std::stoull(line.substr(name.size() + 1)) * 1024;
    }
    return 0;
}

#endif

}  // namespace

bool isSanitized() {
#ifdef QM_TEST_SANITIZED
    return true;
#else
    return false;
#endif
}

std::size_t peakMemoryOf(const std::function<void()>& work) {
#ifdef QM_TEST_SANITIZED
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease) != 0;
    if (!hooked) return 0;
    // Large pictures keep their pixels apart from the heap. The sum of the two peaks is never less than the peak of
    // the sum.
    const std::int64_t before = inUse.load();
    mostInUse = before;
    resetMostPixelBytes();
    const std::size_t pixelsBefore = pixelBytesMapped();
    work();
    return static_cast<std::size_t>(std::max<std::int64_t>(mostInUse.load() - before, 0)) + mostPixelBytesMapped() -
           pixelsBefore;
#else
    // Freed memory that the allocator keeps would be reused unseen.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t before = statusLine("VmRSS");
    work();
    return statusLine("VmHWM") - std::min(before, statusLine("VmHWM"));
#endif
}

}  // namespace qm::test
