#pragma once

#include <cstddef>
#include <memory>

namespace qm {

void* mapPixelPages(std::size_t bytes);
void unmapPixelPages(void* block, std::size_t bytes);

// The heap keeps the pages of freed blocks for blocks to come; this gives back those that are wholly free. A software
// GL driver keeps its copies of the textures in the heap, and a screen that goes lets all of its pictures go at once.
void returnFreedHeapPages();

// Keeps the pixels of a large picture in pages of their own, which go back to the system the moment the picture is
// freed. A picture is decoded on one thread and let go on another once the GPU has a copy; the heap would keep its
// bytes for the decoding thread, so that every picture shown would be held twice for the rest of the run.
template <class T>
class PixelAllocator {
public:
    using value_type = T;

    // From here on a block has pages of its own.
    static constexpr std::size_t kOwnPagesFrom = 256 << 10;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kOwnPagesFrom) return std::allocator<T>().allocate(count);
        return static_cast<T*>(mapPixelPages(bytes));
    }

    void deallocate(T* block, std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kOwnPagesFrom) return std::allocator<T>().deallocate(block, count);
        unmapPixelPages(block, bytes);
    }

    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

// The bytes that large pictures hold in pages of their own, now and at most since the last `resetMostPixelBytes`.
std::size_t pixelBytesMapped();
std::size_t mostPixelBytesMapped();
void resetMostPixelBytes();

}  // namespace qm
