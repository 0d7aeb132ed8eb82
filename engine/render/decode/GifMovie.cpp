#include "engine/render/decode/GifMovie.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/render/decode/GifCodes.h"

namespace qm {
namespace {

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
constexpr std::size_t kReadBytes = 1 << 14;
constexpr std::int64_t kPaletteBytes = 256 * sizeof(Color);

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

// Reads a frame's description, which the library also adds to a list of its own; that list is emptied, so that a
// movie that plays for hours holds no more than at its start.
bool readDescription(GifFileType* gif) {
    const bool read = DGifGetImageDesc(gif) == GIF_OK;
    GifFreeSavedImages(gif);
    gif->ImageCount = 0;
    return read;
}

GifMovie::Area onCanvas(const GifFileType* gif) {
    const GifImageDesc& image = gif->Image;
    const GifMovie::Area area{image.Left, image.Top, std::min(image.Left + image.Width, gif->SWidth),
                              std::min(image.Top + image.Height, gif->SHeight)};
    return area.isEmpty() ? GifMovie::Area{} : area;
}

// Past the compressed pixels of the frame whose description was read last.
bool skipPixels(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;
    while (block) {
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

}  // namespace

// The open file and the library's state, which reads a frame from wherever it is sent.
struct GifMovie::Decoder {
    int file = -1;
    GifFileType* gif = nullptr;
    std::int64_t position = 0;  // of the next byte that the library reads
    std::vector<GifByteType> buffer = std::vector<GifByteType>(kReadBytes);
    std::int64_t bufferStart = 0;
    std::int64_t bufferSize = 0;
    std::array<Color, 256> palette{};
    // Set from another thread, it ends the frame being decoded at the next block of the file.
    std::atomic<bool> stopped = false;

    ~Decoder() {
        if (gif) DGifCloseFile(gif, nullptr);
        if (file >= 0) ::close(file);
    }

    // Null when the file cannot be read or holds no GIF.
    static std::unique_ptr<Decoder> open(const std::string& path) {
        auto decoder = std::make_unique<Decoder>();
        decoder->file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (decoder->file < 0) return nullptr;
        decoder->gif = DGifOpen(decoder.get(), &Decoder::read, nullptr);
        return decoder->gif ? std::move(decoder) : nullptr;
    }

    static int read(GifFileType* gif, GifByteType* into, int length) {
        auto& self = *static_cast<Decoder*>(gif->UserData);
        int done = 0;
        while (done < length) {
            const std::int64_t at = self.position - self.bufferStart;
            if (at < 0 || at >= self.bufferSize) {
                const ssize_t got = pread(self.file, self.buffer.data(), self.buffer.size(), self.position);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                self.bufferStart = self.position;
                self.bufferSize = got;
                continue;
            }
            const auto count = static_cast<int>(std::min<std::int64_t>(length - done, self.bufferSize - at));
            std::copy_n(self.buffer.data() + at, count, into + done);
            done += count;
            self.position += count;
        }
        return done;
    }
};

// A worker with a file of its own, which decodes the frame that it is asked for into a frame's worth of pixels. The
// movie reads them only while the worker holds them done and is not asked for another.
struct GifMovie::Ahead {
    std::unique_ptr<Decoder> decoder;
    std::mutex mutex;
    std::condition_variable changed;
    Frame wanted;  // its place and area, not its pixels
    int wantedIndex = -1;
    int doneIndex = -1;
    bool busy = false;
    bool stopping = false;
    // Of the frame done, its area row after row; whether it came whole and has no clear pixel.
    std::vector<std::uint8_t> pixels;
    std::array<Color, 256> palette{};
    bool whole = false;
    bool opaque = false;
    std::thread thread;

    Ahead(std::unique_ptr<Decoder> from, std::int64_t mostPixels)
        : decoder(std::move(from)), pixels(static_cast<std::size_t>(mostPixels)), thread([this] { run(); }) {}

    ~Ahead() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        decoder->stopped.store(true, std::memory_order_relaxed);
        changed.notify_all();
        thread.join();
    }

    // Whether the frame is done, when it is what was asked for; asks for it otherwise.
    bool holds(int index, const Frame& frame) {
        std::unique_lock lock(mutex);
        if (wantedIndex != index) {
            wantedIndex = index;
            wanted = Frame{.area = frame.area, .offset = frame.offset, .transparent = frame.transparent};
            lock.unlock();
            changed.notify_all();
            return false;
        }
        return doneIndex == index && !busy;
    }

    // Whether the frame is done, without asking for it.
    bool has(int index) {
        const std::lock_guard lock(mutex);
        return wantedIndex == index && doneIndex == index && !busy;
    }

    void waitFor(int index, const Frame& frame) {
        if (holds(index, frame)) return;
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return doneIndex == index && !busy; });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || wantedIndex != doneIndex; });
            if (stopping) return;
            const Frame frame = wanted;
            const int index = wantedIndex;
            busy = true;
            lock.unlock();
            const Area& area = frame.area;
            const int width = area.right - area.left;
            const bool decoded = decode(*decoder, frame, area.bottom, [&](int row, const std::uint8_t* line) {
                std::copy_n(line, width, pixels.begin() + static_cast<std::ptrdiff_t>(row - area.top) * width);
            });
            const auto end = pixels.begin() + static_cast<std::ptrdiff_t>(area.pixels());
            const bool clear =
                std::any_of(pixels.begin(), end, [&](std::uint8_t at) { return decoder->palette[at].a == 0; });
            lock.lock();
            palette = decoder->palette;
            whole = decoded;
            opaque = decoded && !clear;
            busy = false;
            doneIndex = index;
            changed.notify_all();
        }
    }
};

GifMovie::Listing GifMovie::listFrames(Decoder& decoder) {
    GifFileType* gif = decoder.gif;
    Listing listing;
    GraphicsControlBlock control = kNoControl;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (DGifGetRecordType(gif, &record) == GIF_OK) {
        if (record == EXTENSION_RECORD_TYPE && readExtension(gif, control)) continue;
        const std::int64_t offset = decoder.position;
        if (record != IMAGE_DESC_RECORD_TYPE || !readDescription(gif)) break;
        const GifImageDesc& image = gif->Image;
        if (!Image::fits(image.Width, image.Height) || (!image.ColorMap && !gif->SColorMap)) break;
        if (!skipPixels(gif)) break;
        // By convention a delay under 0.02 s means 0.1 s.
        const float delay = control.DelayTime < 2 ? 0.1f : control.DelayTime / 100.f;
        // Rows in order are decoded no further than the canvas goes; interlaced ones all come before the last.
        const int rows = image.Interlace ? image.Height : std::clamp(gif->SHeight - image.Top, 1, image.Height);
        const Frame& frame = listing.frames.emplace_back(Frame{.area = onCanvas(gif),
                                                               .offset = offset,
                                                               .decoded = std::int64_t{image.Width} * rows,
                                                               .disposal = control.DisposalMode,
                                                               .transparent = control.TransparentColor,
                                                               .delay = delay});
        if (frame.disposal == DISPOSE_PREVIOUS)
            listing.mostUnder = std::max(listing.mostUnder, frame.area.pixels() * 4);
        listing.largestFrame = std::max(listing.largestFrame, frame.area.pixels());
        control = kNoControl;
    }
    return listing;
}

std::unique_ptr<GifMovie> GifMovie::load(const std::string& path, std::int64_t allowance) {
    auto decoder = Decoder::open(path);
    if (!decoder) return nullptr;
    GifFileType* gif = decoder->gif;
    const std::int64_t canvasPixels = std::int64_t{gif->SWidth} * gif->SHeight;
    const std::int64_t canvasBytes = canvasPixels * 4;
    // The canvas must leave the budget room for a frame of its size decoded ahead, or its frames would be decoded on
    // the main thread as they are shown.
    if (!Image::fits(gif->SWidth, gif->SHeight) || canvasBytes > allowance ||
        canvasBytes + canvasPixels + kPaletteBytes > budget::kAnimationBytes)
        return nullptr;

    auto [frames, mostUnder, largestFrame] = listFrames(*decoder);
    if (frames.empty()) return nullptr;
    std::unique_ptr<GifMovie> movie(new GifMovie(std::move(decoder), std::move(frames), gif->SWidth, gif->SHeight));
    movie->keepsUnder_ = canvasBytes + mostUnder <= allowance;
    // Taken now, so that no step pays for fresh pages.
    if (movie->keepsUnder_) movie->under_.resize(mostUnder);
    std::int64_t left = allowance - canvasBytes - (movie->keepsUnder_ ? mostUnder : 0);
    // The frames that are not all kept are decoded ahead when a frame's worth fits, and kept in what is left after it.
    const bool ahead = keptWithin(movie->frames_, left) < movie->frames_.size() && largestFrame + kPaletteBytes <= left;
    if (ahead) left -= largestFrame + kPaletteBytes;
    if (!movie->keepDecoded(left)) return nullptr;
    if (ahead && movie->frames_.back().pixels.empty()) {
        // Without a second reading of the file, the frames are decoded as they are shown.
        if (auto worker = Decoder::open(path)) movie->ahead_ = std::make_unique<Ahead>(std::move(worker), largestFrame);
    }
    movie->show(0);
    movie->takeChanges();
    movie->askAhead();
    return movie;
}

GifMovie::GifMovie(std::unique_ptr<Decoder> decoder, std::vector<Frame> frames, int width, int height)
    : decoder_(std::move(decoder)),
      frames_(std::move(frames)),
      texture_(Texture::create(Image(width, height), Texture::Usage::Changing)),
      canvas_(&texture_->edit(0, 0)) {
    for (const Frame& frame : frames_) loopTime_ += frame.delay;
}

GifMovie::~GifMovie() = default;

void GifMovie::advance() {
    if (!ahead_) {
        moveOn(1);
        return;
    }
    if (getFrameCount() == 1) return;
    const int next = (index_ + 1) % getFrameCount();
    if (frames_[next].pixels.empty()) ahead_->waitFor(next, frames_[next]);
    step();
}

void GifMovie::play(float seconds) {
    shownFor_ += seconds;
    const int count = getFrameCount();
    if (ahead_) {
        if (count == 1 || shownFor_ < frames_[index_].delay || !ready((index_ + 1) % count)) return;
        shownFor_ -= frames_[index_].delay;
        step();
        // Later than a frame: the time that passed meanwhile is let go.
        if (shownFor_ >= frames_[index_].delay) shownFor_ = 0;
        return;
    }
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
    const Area changed = std::exchange(changed_, {});
    if (!changed.isEmpty()) texture_->edit(changed.top, changed.bottom - changed.top);
    return changed;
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
    std::int64_t cost = clears ? drawn_.pixels() : 0;
    if (!wraps) cost += leavingCost();
    for (int index = first; index < target; ++index) {
        if (!hidden_[index - first] && frames_[index].disposal != DISPOSE_PREVIOUS) cost += frames_[index].decoded;
    }
    const Frame& coming = frames_[target];
    cost += coming.decoded + (coming.disposal == DISPOSE_PREVIOUS && keepsUnder_ ? coming.area.pixels() : 0);

    const std::int64_t allowance = std::max<std::int64_t>(std::int64_t{canvas_->getWidth()} * canvas_->getHeight(),
                                                          budget::kAnimationLeastStepPixels);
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
        leaveCurrent(first == target ? target : -1);
    }
    for (int index = first; index < target; ++index) {
        const Frame& frame = frames_[index];
        if (hidden_[index - first] || frame.disposal == DISPOSE_PREVIOUS) continue;
        frame.disposal == DISPOSE_BACKGROUND ? clear(frame.area) : paint(index, frame.area);
    }
    show(target);
    return true;
}

// What leaving the current frame for the next one costs, besides showing that.
std::int64_t GifMovie::leavingCost() const {
    const Frame& leaving = frames_[index_];
    if (leaving.disposal == DISPOSE_BACKGROUND) return leaving.area.pixels();
    if (leaving.disposal != DISPOSE_PREVIOUS) return 0;
    return keepsUnder_ ? leaving.area.pixels() : restoringCost(index_, leaving.area);
}

std::int64_t GifMovie::stepCost() const {
    const int next = (index_ + 1) % getFrameCount();
    const Frame& coming = frames_[next];
    std::int64_t cost =
        coming.decoded + (coming.disposal == DISPOSE_PREVIOUS && keepsUnder_ ? coming.area.pixels() : 0);
    return cost + (next == 0 ? drawn_.pixels() : leavingCost());
}

// Whether the frame can be painted now: it is kept, or decoded ahead. Asks for it otherwise.
bool GifMovie::ready(int index) {
    Frame& frame = frames_[index];
    if (!ahead_ || !frame.pixels.empty()) return true;
    if (!ahead_->holds(index, frame)) return false;
    // Read while the worker, asked for nothing else, leaves them be.
    if (ahead_->whole) frame.opaque = ahead_->opaque;
    return true;
}

void GifMovie::askAhead() {
    if (!ahead_) return;
    const int count = getFrameCount();
    for (int ahead = 1; ahead <= count; ++ahead) {
        const int next = (index_ + ahead) % count;
        if (frames_[next].pixels.empty()) {
            ahead_->holds(next, frames_[next]);
            return;
        }
    }
}

void GifMovie::step() {
    const int next = (index_ + 1) % getFrameCount();
    ready(next);
    if (next == 0) {
        // All that was drawn is cleared, unless the first frame paints over it whole and keeps nothing of it.
        const Frame& first = frames_[0];
        if (!first.opaque || !first.area.contains(drawn_) || (first.disposal == DISPOSE_PREVIOUS && keepsUnder_))
            clear(drawn_);
        drawn_ = {};
    } else {
        leaveCurrent(next);
    }
    show(next);
    askAhead();
}

// Whether what the current frame leaves behind cannot be seen, for the coming frame paints over it whole and needs
// nothing of what it paints over: it keeps it, or else it restores only a copy of what the current one found.
bool GifMovie::mayLeaveBehind(int coming) const {
    if (coming < 0) return false;
    const Frame& leaving = frames_[index_];
    const Frame& next = frames_[coming];
    if (!next.opaque || !next.area.contains(leaving.area)) return false;
    if (next.disposal != DISPOSE_PREVIOUS || !keepsUnder_) return true;
    return leaving.disposal == DISPOSE_PREVIOUS && next.area == leaving.area && underArea_ == leaving.area;
}

void GifMovie::leaveCurrent(int coming) {
    const Frame& frame = frames_[index_];
    if (mayLeaveBehind(coming)) {
        // The copy of what the current frame found is what the coming one would take.
        if (frame.disposal == DISPOSE_PREVIOUS && keepsUnder_) underShown_ = true;
        return;
    }
    if (frame.disposal == DISPOSE_BACKGROUND) clear(frame.area);
    if (frame.disposal == DISPOSE_PREVIOUS) restoreUnder(index_, frame.area);
}

void GifMovie::show(int index) {
    index_ = index;
    if (frames_[index].disposal == DISPOSE_PREVIOUS && keepsUnder_) keepUnder(frames_[index].area);
    paint(index, frames_[index].area);
}

template <class Row>
bool GifMovie::decode(Decoder& decoder, const Frame& frame, int bottom, const Row& row) {
    GifFileType* gif = decoder.gif;
    decoder.position = frame.offset;
    if (!readDescription(gif)) return false;
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* colors = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!colors) return false;
    decoder.palette.fill({0, 0, 0, 0});
    for (int i = 0; i < std::min(colors->ColorCount, 256); ++i) {
        const GifColorType& color = colors->Colors[i];
        if (i != frame.transparent) decoder.palette[i] = {color.Red, color.Green, color.Blue, 255};
    }
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;

    // Rows come in order unless interlaced, so that those below the area need no decoding.
    const Area& area = frame.area;
    const int wanted = image.Interlace ? image.Height : std::min(image.Height, bottom - image.Top);
    int rows = 0;
    GifCodes codes(codeSize, image.Width, [&](const std::uint8_t* indices) {
        const int at = image.Top + (image.Interlace ? interlacedRow(rows, image.Height) : rows);
        ++rows;
        if (at >= area.top && at < bottom) row(at, indices + (area.left - image.Left));
        return rows < wanted;
    });
    while (block && rows < wanted && !decoder.stopped.load(std::memory_order_relaxed) &&
           codes.feed({block + 1, block[0]})) {
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
    }
    return rows >= wanted;
}

std::size_t GifMovie::keptWithin(const std::vector<Frame>& frames, std::int64_t bytes) {
    std::int64_t decoded = 0;
    std::size_t count = 0;
    for (const Frame& frame : frames) {
        bytes -= frame.area.pixels() + kPaletteBytes;
        decoded += frame.decoded;
        if (bytes < 0 || decoded > budget::kAnimationKeptPixels) break;
        ++count;
    }
    return count;
}

// Decodes once the frames, from the first, that fit the bytes and the work of keeping; those after are decoded each
// time they are painted, or ahead of it. A frame that the file spoils ends the movie before it.
bool GifMovie::keepDecoded(std::int64_t bytes) {
    const auto kept = static_cast<int>(keptWithin(frames_, bytes));
    for (int index = 0; index < kept; ++index) {
        Frame& frame = frames_[index];
        const Area& area = frame.area;
        const int width = area.right - area.left;
        frame.pixels.resize(area.pixels());
        const bool whole = decode(*decoder_, frame, area.bottom, [&](int row, const GifPixelType* line) {
            std::copy_n(line, width, frame.pixels.begin() + static_cast<std::ptrdiff_t>(row - area.top) * width);
        });
        if (!whole) {
            frames_.resize(index);
            break;
        }
        frame.palette.assign(decoder_->palette.begin(), decoder_->palette.end());
        frame.opaque = std::ranges::all_of(frame.pixels, [&](std::uint8_t at) { return frame.palette[at].a != 0; });
    }
    loopTime_ = 0;
    for (const Frame& frame : frames_) loopTime_ += frame.delay;
    return !frames_.empty();
}

// Paints what of the frame falls within the area, from what was kept of it or else from the file. Of a frame that
// the file spoils half way, the rows before the fault are painted.
void GifMovie::paint(int index, const Area& within) {
    Frame& frame = frames_[index];
    const Area area = frame.area.within(within);
    if (area.isEmpty()) return;
    bool opaque = true;
    // A colour that is not drawn is clear black, so that a pixel takes its colour unless that is nought, with no
    // branch.
    const auto paintRow = [&](const Color* palette, int row, const std::uint8_t* source) {
        std::uint8_t* pixel = canvas_->row(row) + area.left * 4;
        if (frame.opaque) {
            for (int x = area.left; x < area.right; ++x, ++source, pixel += 4) std::memcpy(pixel, &palette[*source], 4);
            return;
        }
        bool clear = false;
        for (int x = area.left; x < area.right; ++x, ++source, pixel += 4) {
            std::uint32_t color = 0, under = 0;
            std::memcpy(&color, &palette[*source], 4);
            std::memcpy(&under, pixel, 4);
            clear |= color == 0;
            color = color ? color : under;
            std::memcpy(pixel, &color, 4);
        }
        if (clear) opaque = false;
    };
    const auto paintKept = [&](const Color* palette, const std::vector<std::uint8_t>& pixels) {
        const int width = frame.area.right - frame.area.left;
        for (int row = area.top; row < area.bottom; ++row) {
            paintRow(palette, row,
                     &pixels[static_cast<std::size_t>(row - frame.area.top) * width + (area.left - frame.area.left)]);
        }
    };
    if (!frame.pixels.empty()) {
        paintKept(frame.palette.data(), frame.pixels);
    } else if (ahead_ && ahead_->has(index) && ahead_->whole) {
        paintKept(ahead_->palette.data(), ahead_->pixels);
    } else {
        const bool whole = decode(*decoder_, frame, area.bottom, [&](int row, const GifPixelType* line) {
            if (row >= area.top) paintRow(decoder_->palette.data(), row, line + (area.left - frame.area.left));
        });
        if (whole && area.contains(frame.area)) frame.opaque = opaque;
    }
    drawn_.add(area);
    changed_.add(area);
    underShown_ = false;
}

void GifMovie::clear(const Area& area) {
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(canvas_->row(y) + area.left * 4, (area.right - area.left) * 4, 0);
    changed_.add(area);
    underShown_ = false;
}

void GifMovie::keepUnder(const Area& area) {
    // Frames that restore the same rectangle one after another keep what the first found.
    if (underShown_ && area == underArea_) return;
    underArea_ = area;
    const int rowBytes = (area.right - area.left) * 4;
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(canvas_->row(y) + area.left * 4, rowBytes,
                    &under_[static_cast<std::size_t>(y - area.top) * rowBytes]);
}

namespace {

// The frame before `index` from which painting the area again begins: the last that covers it wholly and stays, or
// the first when none does, on a canvas cleared first. What a frame that restores leaves is what was under it, and
// what one that clears leaves is clear.
bool staysOver(const GifMovie::Frame& frame, const GifMovie::Area& area) {
    return frame.opaque && frame.disposal != DISPOSE_PREVIOUS && frame.disposal != DISPOSE_BACKGROUND &&
           frame.area.contains(area);
}

int repaintFrom(const std::vector<GifMovie::Frame>& frames, int index, const GifMovie::Area& area) {
    int from = index - 1;
    while (from >= 0 && !staysOver(frames[from], area)) --from;
    return from;
}

}  // namespace

// What restoring the area that the frame covered costs: a copy, or painting the frames before it again.
std::int64_t GifMovie::restoringCost(int index, const Area& area) const {
    const int from = repaintFrom(frames_, index, area);
    std::int64_t cost = from < 0 ? area.pixels() : 0;
    for (int before = std::max(from, 0); before < index; ++before) {
        const Frame& frame = frames_[before];
        if (frame.disposal == DISPOSE_BACKGROUND) cost += frame.area.within(area).pixels();
        if (frame.disposal != DISPOSE_PREVIOUS && frame.disposal != DISPOSE_BACKGROUND) cost += frame.decoded;
    }
    return cost;
}

void GifMovie::restoreUnder(int index, const Area& area) {
    if (!keepsUnder_) {
        // The canvas before the frame came is what the frames since it was last clear left.
        const int from = repaintFrom(frames_, index, area);
        if (from < 0) clear(area);
        for (int before = std::max(from, 0); before < index; ++before) {
            const Frame& frame = frames_[before];
            if (frame.disposal == DISPOSE_BACKGROUND) clear(frame.area.within(area));
            if (frame.disposal != DISPOSE_PREVIOUS && frame.disposal != DISPOSE_BACKGROUND) paint(before, area);
        }
        changed_.add(area);
        return;
    }
    const int rowBytes = (area.right - area.left) * 4;
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(&under_[static_cast<std::size_t>(y - area.top) * rowBytes], rowBytes,
                    canvas_->row(y) + area.left * 4);
    changed_.add(area);
    underShown_ = true;
}

}  // namespace qm
