#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Budgets.h"
#include "engine/render/Image.h"
#include "engine/render/Movie.h"
#include "engine/render/Texture.h"

namespace qm {

// The frames of a GIF file, painted one after another onto a canvas. The frames that fit the allowance beside the
// canvas, and whose decoding fits budget::kAnimationKeptPixels, are decoded once, and the others from the file each
// time they are painted, so that the movie holds its canvas, the rectangle that a frame restores, those frames and
// the file open, never more than the allowance. When some frames are not kept, a worker decodes the next of them
// ahead into a frame's worth of its own, within the allowance too, so that a step only paints it.
class GifMovie : public Movie {
public:
    // Null when the file holds no GIF frame, and when its canvas is no picture (Image::fits) or takes more than
    // `allowance`. A frame that restores what it covered keeps that within `allowance` beside the canvas, or else
    // has it painted again from the frames before it. A cut file keeps the frames before the fault.
    static std::unique_ptr<GifMovie> load(const std::string& path, std::int64_t allowance = budget::kAnimationBytes);
    ~GifMovie() override;

    int getFrameCount() const override { return static_cast<int>(frames_.size()); }
    int getFrameIndex() const override { return index_; }
    // How long the current frame shows, in seconds.
    float getDelay() const { return frames_[index_].delay; }
    const Image& getCanvas() const { return *canvas_; }
    const RefPtr<Texture>& getTexture() const override { return texture_; }

    // Moves to the next frame, or from the last to the first, waiting for it to be decoded when it is decoded ahead.
    void advance();
    // Lets the time pass and shows the frame that is due then, painting of the frames in between only what the
    // frames after them leave in sight. When even that would take more than the pixels of the canvas, it moves on
    // frame by frame as far as that allows and starts the frame that it reaches afresh: the animation runs late
    // rather than hold up the app. A movie that decodes ahead moves a frame at most at each step, once that frame is
    // decoded, and shows the last one until then.
    void play(float seconds) override;
    // Whether a worker decodes the frames that are not kept ahead of their turn.
    bool decodesAhead() const { return ahead_ != nullptr; }

    Area takeChanges() override;

    struct Frame {
        Area area;                // within the canvas
        std::int64_t offset = 0;  // in the file, of the frame's picture
        // The pixels that decoding it produces, off the canvas too: the rows down to the canvas's bottom, or all of
        // them when they are interlaced.
        std::int64_t decoded = 0;
        int disposal = 0;
        int transparent = -1;
        bool opaque = false;  // every pixel is drawn; known once it has been decoded
        float delay = 0;
        // Kept for the part on the canvas alone, for the frames from the first that fit the allowance beside it.
        std::vector<Color> palette;
        std::vector<std::uint8_t> pixels;
    };

private:
    struct Decoder;
    struct Ahead;

    GifMovie(std::unique_ptr<Decoder> decoder, std::vector<Frame> frames, int width, int height);

    // The frames' places in the file, and what it takes to show them.
    struct Listing {
        std::vector<Frame> frames;
        std::int64_t mostUnder = 0;     // bytes of the largest rectangle that a frame restores
        std::int64_t largestFrame = 0;  // pixels of the largest frame
    };
    // How many frames, from the first, fit `bytes` kept and budget::kAnimationKeptPixels decoded.
    static std::size_t keptWithin(const std::vector<Frame>& frames, std::int64_t bytes);
    static Listing listFrames(Decoder& decoder);

    bool moveOn(std::int64_t steps);
    std::int64_t stepCost() const;
    std::int64_t leavingCost() const;
    std::int64_t restoringCost(int index, const Area& area) const;
    bool ready(int index);
    void step();
    void leaveCurrent(int coming);
    bool mayLeaveBehind(int coming) const;
    void show(int index);
    // Decodes the frame from the file, handing each row of its area above `bottom` to `row`.
    template <class Row>
    static bool decode(Decoder& decoder, const Frame& frame, int bottom, const Row& row);
    void askAhead();
    bool keepDecoded(std::int64_t bytes);
    void paint(int index, const Area& within);
    void clear(const Area& area);
    void keepUnder(const Area& area);
    void restoreUnder(int index, const Area& area);

    std::unique_ptr<Decoder> decoder_;
    std::vector<Frame> frames_;
    int index_ = 0;
    float shownFor_ = 0;
    float loopTime_ = 0;
    RefPtr<Texture> texture_;
    Image* canvas_ = nullptr;
    Area drawn_;    // all that was painted since the canvas was last clear
    Area changed_;  // since takeChanges
    // Whether a frame that restores what it covered keeps a copy of it, or has it painted again when it ends.
    bool keepsUnder_ = true;
    // What the current frame covers, as it was before it came, when the frame restores it as it ends.
    std::vector<std::uint8_t> under_;
    Area underArea_;
    bool underShown_ = false;   // the canvas shows under_ where it was taken, as restoring leaves it
    std::vector<char> hidden_;  // for moveOn
    // The worker that decodes the next frame which is not kept, and its frame; last, so that it stops first.
    std::unique_ptr<Ahead> ahead_;
};

}  // namespace qm
