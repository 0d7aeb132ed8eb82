#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Budgets.h"
#include "engine/render/Movie.h"

namespace qm {

// The frames of an animated WebP, as libwebp's animation decoder composes them onto its canvas. That decoder keeps
// two canvases of its own beside the file, and hands out the whole canvas at each frame, of which the movie copies
// only the rectangle that the frame changes. When the frames fit the allowance, and their decoding
// budget::kAnimationKeptPixels, each is kept as that rectangle and the decoder is let go; otherwise a worker of the
// movie's own decodes each frame before it is due, so that a step only copies it.
class WebpMovie : public Movie {
public:
    // Whether the header says a WebP with frames.
    static bool isAnimation(std::span<const std::uint8_t> head);
    // Null when the file is no animated WebP that the decoder reads whole, or when its canvas, the decoder's two and
    // the file take more than `allowance`. A frame that fails to decode ends the movie before it.
    static std::unique_ptr<WebpMovie> load(const std::string& path, std::int64_t allowance = budget::kAnimationBytes);
    ~WebpMovie() override;

    int getFrameCount() const override { return static_cast<int>(frames_.size()); }
    int getFrameIndex() const override { return index_; }
    const RefPtr<Texture>& getTexture() const override { return texture_; }
    // Moves to the due frame, copying the rectangles of the frames on the way, never more than a canvas's worth in a
    // step: past that it runs late. A movie that decodes ahead moves a frame at most at each step, once that frame
    // is decoded, and shows the one before until then.
    void play(float seconds) override;
    Area takeChanges() override;
    // Whether a worker decodes the frames ahead of their turn.
    bool decodesAhead() const { return ahead_ != nullptr; }

    struct Frame {
        Area changed;  // from the frame before; all of the canvas for the first
        float delay = 0;
        std::vector<std::uint8_t> pixels;  // of `changed`, row after row, when kept
    };

private:
    struct Decoder;
    struct Ahead;

    WebpMovie(std::vector<Frame> frames, int width, int height);
    // Copies the frame's rectangle from a canvas of the decoder's.
    void copy(const Frame& frame, const std::uint8_t* canvas);
    void show(int index);

    std::vector<Frame> frames_;
    int index_ = 0;
    float shownFor_ = 0;
    RefPtr<Texture> texture_;
    Image* canvas_ = nullptr;
    Area changed_;
    // Last, so that it stops first.
    std::unique_ptr<Ahead> ahead_;
};

}  // namespace qm
