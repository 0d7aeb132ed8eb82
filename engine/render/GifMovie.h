#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace qm {

// The frames of a GIF file, painted one after another onto a canvas.
class GifMovie {
public:
    // Null when the file holds no GIF frame, and when playing it would keep more than the largest picture takes
    // (Image::kMaxBytes): its canvas twice, once for the texture that shows it, its frames, and the part of the
    // canvas that a frame restored when it ends hides. A cut file keeps the frames before the fault.
    static std::unique_ptr<GifMovie> load(const std::string& path);

    int getFrameCount() const { return static_cast<int>(frames_.size()); }
    int getFrameIndex() const { return index_; }
    // How long the current frame shows, in seconds.
    float getDelay() const { return frames_[index_].delay; }
    const Image& getCanvas() const { return canvas_; }

    // Moves to the next frame, or from the last to the first.
    void advance();
    // Lets the time pass and shows the frame that is due then, painting of the frames in between only what the
    // frames after them leave in sight. When even that would take more than the pixels of the canvas, it moves on
    // frame by frame as far as that allows and starts the frame that it reaches afresh: the animation runs late
    // rather than hold up the app.
    void play(float seconds);

    // A rectangle of the canvas; empty when its right is not past its left.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool isEmpty() const { return right <= left || bottom <= top; }
        std::int64_t pixels() const { return isEmpty() ? 0 : std::int64_t{right - left} * (bottom - top); }
        bool contains(const Area& other) const;
        void add(const Area& other);
    };
    // What has changed on the canvas since the last call.
    Area takeChanges();

    struct Frame {
        Area area;  // within the canvas; the pixels are kept for that part alone
        int disposal = 0;
        bool opaque = false;  // every pixel is drawn
        float delay = 0;
        std::vector<Color> palette;
        std::vector<std::uint8_t> pixels;
    };

private:
    bool moveOn(std::int64_t steps);
    std::int64_t stepCost() const;
    void step();
    void leaveCurrent();
    void show(int index);
    void paint(const Frame& frame);
    void clear(const Area& area);
    void keepUnder(const Area& area);
    void restoreUnder(const Area& area);

    std::vector<Frame> frames_;
    int index_ = 0;
    float shownFor_ = 0;
    float loopTime_ = 0;
    Image canvas_;
    Area drawn_;    // all that was painted since the canvas was last clear
    Area changed_;  // since takeChanges
    // What the current frame covers, as it was before it came, when the frame restores it as it ends.
    std::vector<std::uint8_t> under_;
    std::vector<char> hidden_;  // for moveOn
};

}  // namespace qm
