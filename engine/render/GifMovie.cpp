#include "engine/render/GifMovie.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>

namespace qm {
namespace {

constexpr int kLargestSide = 4096;
constexpr std::size_t kMostBytes = 64 << 20;
constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

bool fits(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

bool readExtension(GifFileType* gif, GraphicsControlBlock& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE) DGifExtensionToGCB(block[0], block + 1, &control);
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

bool readPixels(GifFileType* gif, GifMovie::Frame& frame) {
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    const auto readRows = [&](int first, int step) {
        for (int y = first; y < frame.height; y += step) {
            if (DGifGetLine(gif, &frame.pixels[y * frame.width], frame.width) != GIF_OK) return false;
        }
        return true;
    };
    if (!gif->Image.Interlace) return readRows(0, 1);
    return readRows(0, 8) && readRows(4, 8) && readRows(2, 4) && readRows(1, 2);
}

bool readFrame(GifFileType* gif, const GraphicsControlBlock& control, GifMovie::Frame& frame) {
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* colors = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!colors || !fits(image.Width, image.Height)) return false;

    // By convention a delay under 0.02 s means 0.1 s.
    const float delay = control.DelayTime < 2 ? 0.1f : control.DelayTime / 100.f;
    frame = {image.Left, image.Top, image.Width, image.Height, control.DisposalMode, delay, {}, {}};
    frame.palette.assign(256, {0, 0, 0, 0});
    for (int i = 0; i < colors->ColorCount; ++i) {
        const GifColorType& color = colors->Colors[i];
        if (i != control.TransparentColor) frame.palette[i] = {color.Red, color.Green, color.Blue, 255};
    }
    return readPixels(gif, frame);
}

std::vector<GifMovie::Frame> readFrames(GifFileType* gif) {
    std::vector<GifMovie::Frame> frames;
    GraphicsControlBlock control = kNoControl;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    std::size_t bytes = 0;
    while (bytes < kMostBytes && DGifGetRecordType(gif, &record) == GIF_OK) {
        if (record == EXTENSION_RECORD_TYPE && readExtension(gif, control)) continue;
        GifMovie::Frame frame;
        if (record != IMAGE_DESC_RECORD_TYPE || !readFrame(gif, control, frame)) break;
        bytes += frame.pixels.size() + frame.palette.size() * sizeof(Color);
        frames.push_back(std::move(frame));
        control = kNoControl;
    }
    return frames;
}

}  // namespace

std::unique_ptr<GifMovie> GifMovie::load(const std::string& path) {
    const auto close = [](GifFileType* file) { DGifCloseFile(file, nullptr); };
    const std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpenFileName(path.c_str(), nullptr));
    if (!gif || !fits(gif->SWidth, gif->SHeight)) return nullptr;

    auto movie = std::make_unique<GifMovie>();
    movie->frames_ = readFrames(gif.get());
    if (movie->frames_.empty()) return nullptr;
    movie->canvas_ = Image(gif->SWidth, gif->SHeight);
    movie->showCurrent();
    return movie;
}

void GifMovie::advance() {
    const Frame& leaving = frames_[index_];
    index_ = (index_ + 1) % getFrameCount();
    if (index_ == 0) {
        canvas_ = Image(canvas_.getWidth(), canvas_.getHeight());
    } else if (leaving.disposal == DISPOSE_BACKGROUND) {
        paint(leaving, true);
    } else if (leaving.disposal == DISPOSE_PREVIOUS) {
        canvas_ = beforeCurrent_;
    }
    showCurrent();
}

void GifMovie::showCurrent() {
    if (frames_[index_].disposal == DISPOSE_PREVIOUS) beforeCurrent_ = canvas_;
    paint(frames_[index_], false);
}

void GifMovie::paint(const Frame& frame, bool erase) {
    const int width = std::min(frame.width, canvas_.getWidth() - frame.left);
    const int height = std::min(frame.height, canvas_.getHeight() - frame.top);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color color = erase ? Color{0, 0, 0, 0} : frame.palette[frame.pixels[y * frame.width + x]];
            if (!erase && color.a == 0) continue;
            std::ranges::copy(std::array{color.r, color.g, color.b, color.a},
                              canvas_.row(frame.top + y) + (frame.left + x) * 4);
        }
    }
}

}  // namespace qm
