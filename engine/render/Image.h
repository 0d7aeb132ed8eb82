#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Budgets.h"
#include "engine/core/Color.h"
#include "engine/render/PixelAllocator.h"

namespace qm {

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// How large a decoded picture need be. It keeps its proportions and is made no larger than the picture that
// the file holds.
struct ShownSize {
    // The pixels that it covers on screen, as stretched there, when known: it is decoded just large enough to
    // cover them.
    int width = 0;
    int height = 0;
    // One texture's worth, unless the caller keeps the picture in several, as long as it is.
    int longestSide = budget::kMaxTextureSide;
    std::int64_t mostPixels = budget::kMaxDecodedPixels;
};

// A picture in memory: 8-bit RGBA with premultiplied alpha, rows from the top. A plain value that
// touches no shared state, so any thread may decode its own.
class Image {
public:
    using Shown = ShownSize;

    // Why a file gave no picture. The numbers are not stored.
    enum class Refusal {
        None = 0,
        // Its bytes are of no kind of picture that is read here, nor a GIF.
        NotAPicture = 1,
        // Its file is shorter than the pixels that it declares, or its data does not decode.
        Damaged = 2,
        // Decoding it would cost more than any budget holds (engine/core/Budgets.h); the log says which.
        OverBudget = 3,
        // Its decoding was stopped.
        Cancelled = 4,
    };

    // Whether a picture of these sides, decoded whole, makes no more pixels than a decode may
    // (budget::kDecodeMadePixels). A JPEG, which scales while it decodes, may be larger.
    static bool fits(std::int64_t width, std::int64_t height) {
        return width > 0 && height > 0 && width <= budget::kDecodeMadePixels / height;
    }
    // The sides that a picture of these sides is decoded at.
    static std::pair<int, int> decodedSize(int width, int height, const Shown& shown);

    Image() = default;
    // A transparent picture.
    Image(int width, int height);

    // Decodes a PNG, JPEG, WebP or BMP, told by its content, at the size that `shown` asks for. Anything else, a
    // GIF included (see MovieSprite), leaves the image empty and answers false. `path` is used as it stands: resolve
    // it with FileUtils on the main thread first.
    // A decode on a worker stops, as Refusal::Cancelled, soon after `cancelled` is set.
    bool initWithFile(const std::string& path, const Shown& shown = {});
    bool initWithData(std::span<const std::uint8_t> bytes, const Shown& shown = {},
                      const std::atomic<bool>* cancelled = nullptr);
    // Why the last initWith... gave no picture.
    Refusal refusal() const { return refusal_; }
    // The sides that a picture of a kind that initWithData reads declares in `head`, the start of its file, as it is
    // shown upright. Nothing when `head` is not such a picture or ends before its size.
    static std::optional<std::pair<int, int>> declaredSize(std::span<const std::uint8_t> head);
    // What decoding it at that size will take at most: the picture it makes and, for the kinds whose decoder keeps
    // the whole picture of the file, that too. 0 for a picture that is refused at once; nothing as for declaredSize.
    static std::optional<std::int64_t> decodingBytes(std::span<const std::uint8_t> head, const Shown& shown = {});
    // The same for a file, from its head, however far into the file a JPEG's frame header lies.
    static std::int64_t decodingBytesOfFile(const std::string& path, const Shown& shown);
    // The sides that a file declares, from its head; nothing when they are not there or it is no picture.
    static std::optional<std::pair<int, int>> declaredSizeOfFile(const std::string& path);
    // What a file's head and length alone tell: NotAPicture, Damaged for one cut short of the pixels that it
    // declares, OverBudget for one that no budget decodes even at its smallest, and None for a picture (a GIF too),
    // which may yet fail to decode. A file is worth fetching again only in the first two cases.
    static Refusal refusalOfFile(const std::string& path);
    // Whether a file that gave no picture is worth fetching again: its bytes are of no picture (a server's error
    // page), or cut short. One refused for what decoding it costs is the same at every fetch.
    static bool isWorthFetchingAgain(const std::string& path) {
        const Refusal refusal = refusalOfFile(path);
        return refusal == Refusal::NotAPicture || refusal == Refusal::Damaged;
    }
    void releaseData();

    // Writes a JPEG when the path ends in ".jpg", else a PNG. Meant for opaque pictures.
    bool saveToFile(const std::string& path) const;

    bool isEmpty() const { return pixels_.empty(); }
    bool isOpaque() const;
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The sides of the picture in the file it was decoded from, before it was scaled.
    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }

    // Transparent outside the picture.
    Color pixelAt(int x, int y) const;
    std::uint8_t* row(int y) { return pixels_.data() + rowOffset(y); }
    const std::uint8_t* row(int y) const { return pixels_.data() + rowOffset(y); }

private:
    std::size_t rowOffset(int y) const { return static_cast<std::size_t>(y) * width_ * 4; }

    int width_ = 0;
    int height_ = 0;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    Refusal refusal_ = Refusal::None;
    PixelBytes pixels_;
};

}  // namespace qm
