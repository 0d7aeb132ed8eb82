#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace qm {

// The frames of a GIF file, painted one after another onto a canvas.
class GifMovie {
public:
    // Null when the file holds no GIF frame. A cut or oversized file keeps the frames before the fault.
    static std::unique_ptr<GifMovie> load(const std::string& path);

    int getFrameCount() const { return static_cast<int>(frames_.size()); }
    int getFrameIndex() const { return index_; }
    // How long the current frame shows, in seconds.
    float getDelay() const { return frames_[index_].delay; }
    const Image& getCanvas() const { return canvas_; }

    // Moves to the next frame, or from the last to the first.
    void advance();

    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        int disposal = 0;
        float delay = 0;
        std::vector<Color> palette;
        std::vector<std::uint8_t> pixels;
    };

private:
    void paint(const Frame& frame, bool erase);
    void showCurrent();

    std::vector<Frame> frames_;
    int index_ = 0;
    Image canvas_;
    Image beforeCurrent_;
};

}  // namespace qm
