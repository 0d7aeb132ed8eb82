#include "engine/render/GifMovie.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace qm {
namespace {

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
constexpr std::int64_t kPaletteBytes = 256 * sizeof(Color);
// However small the canvas, catching up with the time may paint this many pixels.
constexpr std::int64_t kLeastWork = 1 << 18;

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

GifMovie::Area onCanvas(const GifFileType* gif) {
    const GifImageDesc& image = gif->Image;
    const GifMovie::Area area{image.Left, image.Top, std::min(image.Left + image.Width, gif->SWidth),
                              std::min(image.Top + image.Height, gif->SHeight)};
    return area.isEmpty() ? GifMovie::Area{} : area;
}

// Every row is decoded, and of each the part on the canvas kept.
bool readPixels(GifFileType* gif, GifMovie::Frame& frame) {
    const GifImageDesc& image = gif->Image;
    const GifMovie::Area& area = frame.area;
    const int width = area.right - area.left;
    frame.pixels.resize(area.pixels());
    std::vector<GifPixelType> line(image.Width);
    const auto readRows = [&](int first, int step) {
        for (int y = first; y < image.Height; y += step) {
            if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) return false;
            const int row = image.Top + y;
            if (row < area.top || row >= area.bottom) continue;
            std::copy_n(line.begin() + (area.left - image.Left), width,
                        frame.pixels.begin() + static_cast<std::ptrdiff_t>(row - area.top) * width);
        }
        return true;
    };
    if (!image.Interlace) return readRows(0, 1);
    return readRows(0, 8) && readRows(4, 8) && readRows(2, 4) && readRows(1, 2);
}

bool readFrame(GifFileType* gif, const GraphicsControlBlock& control, GifMovie::Frame& frame) {
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* colors = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!colors) return false;

    // By convention a delay under 0.02 s means 0.1 s.
    const float delay = control.DelayTime < 2 ? 0.1f : control.DelayTime / 100.f;
    frame = {onCanvas(gif), control.DisposalMode, false, delay, {}, {}};
    frame.palette.assign(256, {0, 0, 0, 0});
    for (int i = 0; i < colors->ColorCount; ++i) {
        const GifColorType& color = colors->Colors[i];
        if (i != control.TransparentColor) frame.palette[i] = {color.Red, color.Green, color.Blue, 255};
    }
    if (!readPixels(gif, frame)) return false;
    frame.opaque = std::ranges::all_of(frame.pixels, [&](std::uint8_t index) { return frame.palette[index].a != 0; });
    return true;
}

// Nothing when the frames would take more than `allowance` bytes.
std::optional<std::vector<GifMovie::Frame>> readFrames(GifFileType* gif, std::int64_t allowance) {
    std::vector<GifMovie::Frame> frames;
    GraphicsControlBlock control = kNoControl;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    std::int64_t mostUnder = 0;
    while (DGifGetRecordType(gif, &record) == GIF_OK) {
        if (record == EXTENSION_RECORD_TYPE && readExtension(gif, control)) continue;
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
        if (!Image::fits(gif->Image.Width, gif->Image.Height)) break;
        // A frame costs what it keeps, and what is decoded of it, on the canvas or not, counts alike. Only one
        // frame's worth of what lies under it is kept at a time.
        allowance -= std::int64_t{gif->Image.Width} * gif->Image.Height + kPaletteBytes;
        if (control.DisposalMode == DISPOSE_PREVIOUS) {
            const std::int64_t under = onCanvas(gif).pixels() * 4;
            allowance -= std::max<std::int64_t>(under - mostUnder, 0);
            mostUnder = std::max(mostUnder, under);
        }
        if (allowance < 0) return std::nullopt;
        GifMovie::Frame frame;
        if (!readFrame(gif, control, frame)) break;
        frames.push_back(std::move(frame));
        control = kNoControl;
    }
    return frames;
}

}  // namespace

bool GifMovie::Area::contains(const Area& other) const {
    return other.isEmpty() ||
           (left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom);
}

void GifMovie::Area::add(const Area& other) {
    if (other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

std::unique_ptr<GifMovie> GifMovie::load(const std::string& path) {
    const auto close = [](GifFileType* file) { DGifCloseFile(file, nullptr); };
    const std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpenFileName(path.c_str(), nullptr));
    if (!gif || !Image::fits(gif->SWidth, gif->SHeight)) return nullptr;
    // The canvas, and the texture's copy of it.
    const std::int64_t canvasBytes = std::int64_t{gif->SWidth} * gif->SHeight * 4 * 2;
    if (canvasBytes > Image::kMaxBytes) return nullptr;

    auto frames = readFrames(gif.get(), Image::kMaxBytes - canvasBytes);
    if (!frames || frames->empty()) return nullptr;
    auto movie = std::make_unique<GifMovie>();
    movie->frames_ = std::move(*frames);
    for (const Frame& frame : movie->frames_) movie->loopTime_ += frame.delay;
    movie->canvas_ = Image(gif->SWidth, gif->SHeight);
    movie->show(0);
    movie->changed_ = {};
    return movie;
}

void GifMovie::advance() {
    moveOn(1);
}

void GifMovie::play(float seconds) {
    shownFor_ += seconds;
    const int count = getFrameCount();
    std::int64_t steps = 0;
    // Every round brings the same frame back at the same moment. All that counts of those that passed is that one
    // began, which clears the canvas.
    if (shownFor_ >= 2 * loopTime_) {
        shownFor_ = std::fmod(shownFor_, loopTime_);
        steps = count;
    }
    for (int next = index_; shownFor_ >= frames_[next].delay; next = (next + 1) % count) {
        shownFor_ -= frames_[next].delay;
        ++steps;
    }
    if (steps > 0 && !moveOn(steps)) shownFor_ = 0;
}

GifMovie::Area GifMovie::takeChanges() {
    return std::exchange(changed_, {});
}

// Whether it came all the way.
bool GifMovie::moveOn(std::int64_t steps) {
    const int count = getFrameCount();
    if (count == 1) return true;
    // Passing the first frame clears the canvas, and with it all that came before.
    const bool wraps = index_ + steps >= count;
    const int target = static_cast<int>((index_ + steps) % count);
    const int first = wraps ? 0 : index_ + 1;

    // Going back from the target: the frames on the way that a later one paints wholly over. A frame that restores
    // what it covered when it ends hides nothing, for that comes back; the target may hide but must keep what it
    // covers when it restores it.
    hidden_.assign(target - first + 1, false);
    Area cover;
    for (int index = target; index >= first; --index) {
        const Frame& frame = frames_[index];
        hidden_[index - first] = index < target && cover.contains(frame.area);
        if (frame.opaque && frame.disposal != DISPOSE_PREVIOUS && frame.area.pixels() > cover.pixels())
            cover = frame.area;
    }
    // A frame on the way that restores what it covered when it ends leaves the canvas as it found it, and one that
    // clears what it covered leaves it as if it had never been painted.
    const bool clears = wraps && !cover.contains(drawn_);
    const Frame& leaving = frames_[index_];
    std::int64_t cost = clears ? drawn_.pixels() : 0;
    if (!wraps && (leaving.disposal == DISPOSE_BACKGROUND || leaving.disposal == DISPOSE_PREVIOUS))
        cost += leaving.area.pixels();
    for (int index = first; index < target; ++index) {
        if (!hidden_[index - first] && frames_[index].disposal != DISPOSE_PREVIOUS)
            cost += frames_[index].area.pixels();
    }
    cost += frames_[target].area.pixels() * (frames_[target].disposal == DISPOSE_PREVIOUS ? 2 : 1);

    const std::int64_t allowance = std::max<std::int64_t>(canvas_.getWidth() * canvas_.getHeight(), kLeastWork);
    if (cost > allowance) {
        std::int64_t spent = 0, taken = 0;
        do {
            spent += stepCost();
            step();
        } while (++taken < steps && spent + stepCost() <= allowance);
        return taken == steps;
    }

    if (clears) {
        clear(drawn_);
        drawn_ = {};
    } else if (!wraps) {
        leaveCurrent();
    }
    for (int index = first; index < target; ++index) {
        const Frame& frame = frames_[index];
        if (hidden_[index - first] || frame.disposal == DISPOSE_PREVIOUS) continue;
        frame.disposal == DISPOSE_BACKGROUND ? clear(frame.area) : paint(frame);
    }
    show(target);
    return true;
}

std::int64_t GifMovie::stepCost() const {
    const int next = (index_ + 1) % getFrameCount();
    const Frame& leaving = frames_[index_];
    const Frame& coming = frames_[next];
    std::int64_t cost = coming.area.pixels() * (coming.disposal == DISPOSE_PREVIOUS ? 2 : 1);
    if (next == 0) return cost + drawn_.pixels();
    if (leaving.disposal == DISPOSE_BACKGROUND || leaving.disposal == DISPOSE_PREVIOUS) cost += leaving.area.pixels();
    return cost;
}

void GifMovie::step() {
    const int next = (index_ + 1) % getFrameCount();
    if (next == 0) {
        clear(drawn_);
        drawn_ = {};
    } else {
        leaveCurrent();
    }
    show(next);
}

void GifMovie::leaveCurrent() {
    const Frame& frame = frames_[index_];
    if (frame.disposal == DISPOSE_BACKGROUND) clear(frame.area);
    if (frame.disposal == DISPOSE_PREVIOUS) restoreUnder(frame.area);
}

void GifMovie::show(int index) {
    index_ = index;
    if (frames_[index].disposal == DISPOSE_PREVIOUS) keepUnder(frames_[index].area);
    paint(frames_[index]);
}

void GifMovie::paint(const Frame& frame) {
    const Area& area = frame.area;
    const int width = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* index = &frame.pixels[static_cast<std::size_t>(y - area.top) * width];
        std::uint8_t* pixel = canvas_.row(y) + area.left * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const Color& color = frame.palette[index[x]];
            if (color.a == 0) continue;
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = color.a;
        }
    }
    drawn_.add(area);
    changed_.add(area);
}

void GifMovie::clear(const Area& area) {
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(canvas_.row(y) + area.left * 4, (area.right - area.left) * 4, 0);
    changed_.add(area);
}

void GifMovie::keepUnder(const Area& area) {
    const int rowBytes = (area.right - area.left) * 4;
    under_.resize(area.pixels() * 4);
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(canvas_.row(y) + area.left * 4, rowBytes,
                    &under_[static_cast<std::size_t>(y - area.top) * rowBytes]);
}

void GifMovie::restoreUnder(const Area& area) {
    const int rowBytes = (area.right - area.left) * 4;
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(&under_[static_cast<std::size_t>(y - area.top) * rowBytes], rowBytes,
                    canvas_.row(y) + area.left * 4);
    changed_.add(area);
}

}  // namespace qm
