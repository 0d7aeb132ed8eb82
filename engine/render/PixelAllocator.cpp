/*
 * Maps and unmaps anonymous pages for pixel blocks and counts the bytes held, now and at their
 * peak. Threads share both counters, but these guard no other memory, so relaxed atomics are
 * enough.
 */
#include "engine/render/PixelAllocator.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <new>

namespace qm {
namespace {

// Pictures are decoded on worker threads.
std::atomic<std::size_t> mappedBytes = 0, mostMappedBytes = 0;

}  // namespace

void* mapPixelPages(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    const std::size_t now = mappedBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::size_t most = mostMappedBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads `most`, so the loop ends once this total is stored or another
    // thread has stored one as high.
    while (now > most && !mostMappedBytes.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
    return block;
}

void unmapPixelPages(void* block, std::size_t bytes) {
    munmap(block, bytes);
    mappedBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

void returnFreedHeapPages() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

std::size_t pixelBytesMapped() {
    return mappedBytes.load(std::memory_order_relaxed);
}

std::size_t mostPixelBytesMapped() {
    return mostMappedBytes.load(std::memory_order_relaxed);
}

void resetMostPixelBytes() {
    // Blocks still held count towards the new peak, so it restarts from the current total.
    mostMappedBytes.store(mappedBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace qm
