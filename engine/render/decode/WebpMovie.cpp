#include "engine/render/decode/WebpMovie.h"

#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/io/Files.h"
#include "engine/render/Image.h"

namespace qm {
namespace {

// Of the extended header's flags.
constexpr std::uint8_t kAnimationFlag = 0x02;
// The decoder's canvas and the one that it keeps of the frame before.
constexpr std::int64_t kDecoderBytesPerPixel = 8;

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + at);
}

// By convention, as for a GIF, a delay under 0.02 s means 0.1 s.
float delayOf(int milliseconds) {
    return milliseconds < 20 ? 0.1f : static_cast<float>(milliseconds) / 1000;
}

}  // namespace

// The file and libwebp's decoder over it.
struct WebpMovie::Decoder {
    std::string file;
    WebPAnimDecoder* decoder = nullptr;

    ~Decoder() {
        if (decoder) WebPAnimDecoderDelete(decoder);
    }

    // The canvas with the next frame on it, which stays until the next call; null when the file spoils the frame.
    const std::uint8_t* next() {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        return WebPAnimDecoderGetNext(decoder, &canvas, &timestamp) ? canvas : nullptr;
    }
};

// A worker that decodes each frame in turn and holds the decoder's canvas with it until the movie has taken it.
struct WebpMovie::Ahead {
    std::unique_ptr<Decoder> decoder;
    std::mutex mutex;
    std::condition_variable changed;
    int count;                             // of the frames, fewer once one fails to decode
    int held = -1;                         // the frame whose canvas is held, -1 while none is
    const std::uint8_t* canvas = nullptr;  // of the frame held
    bool failed = false;                   // the first frame did not decode
    bool stopping = false;
    std::thread thread;

    Ahead(std::unique_ptr<Decoder> from, int frames)
        : decoder(std::move(from)), count(frames), thread([this] { run(); }) {}

    ~Ahead() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (int index = 0;;) {
            lock.unlock();
            const std::uint8_t* decoded = decoder->next();
            lock.lock();
            if (stopping) return;
            if (!decoded) {
                // The frames end before the one that does not decode.
                count = index;
                failed = index == 0;
                changed.notify_all();
                if (failed) return;
                WebPAnimDecoderReset(decoder->decoder);
                index = 0;
                continue;
            }
            canvas = decoded;
            held = index;
            changed.notify_all();
            changed.wait(lock, [&] { return stopping || held < 0; });
            if (stopping) return;
            if (++index >= count) {
                WebPAnimDecoderReset(decoder->decoder);
                index = 0;
            }
        }
    }

    // The canvas of the frame when it is held, else null.
    const std::uint8_t* holding(int index) {
        const std::lock_guard lock(mutex);
        return held == index ? canvas : nullptr;
    }

    const std::uint8_t* waitFor(int index) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held == index || failed; });
        return failed ? nullptr : canvas;
    }

    void release() {
        {
            const std::lock_guard lock(mutex);
            held = -1;
        }
        changed.notify_all();
    }

    int frames() {
        const std::lock_guard lock(mutex);
        return count;
    }
};

bool WebpMovie::isAnimation(std::span<const std::uint8_t> head) {
    return startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBPVP8X") && head.size() > 20 &&
           (head[20] & kAnimationFlag) != 0;
}

std::unique_ptr<WebpMovie> WebpMovie::load(const std::string& path, std::int64_t allowance) {
    auto decoder = std::make_unique<Decoder>();
    decoder->file = files::read(path).value_or("");
    const WebPData data{reinterpret_cast<const std::uint8_t*>(decoder->file.data()), decoder->file.size()};
    if (!isAnimation({data.bytes, data.size})) return nullptr;

    // The canvas and the frames' rectangles, read before any canvas is taken.
    WebPDemuxer* demuxer = WebPDemux(&data);
    if (!demuxer) return nullptr;
    const auto width = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH));
    const auto height = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT));
    const Area whole{0, 0, width, height};
    std::vector<Frame> frames;
    std::int64_t keptBytes = 0;
    WebPIterator frame;
    if (WebPDemuxGetFrame(demuxer, 1, &frame)) {
        // What the frame before clears as it ends changes too.
        Area cleared;
        do {
            const Area drawn =
                Area{frame.x_offset, frame.y_offset, frame.x_offset + frame.width, frame.y_offset + frame.height}
                    .within(whole);
            Area changed = frames.empty() ? whole : drawn;
            changed.add(cleared);
            cleared = frame.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND ? drawn : Area{};
            frames.push_back({changed, delayOf(frame.duration), {}});
            keptBytes += changed.pixels() * 4;
        } while (WebPDemuxNextFrame(&frame));
        WebPDemuxReleaseIterator(&frame);
    }
    WebPDemuxDelete(demuxer);

    const std::int64_t canvasBytes = whole.pixels() * 4;
    const auto fileBytes = static_cast<std::int64_t>(data.size);
    const std::int64_t decoding = canvasBytes + whole.pixels() * kDecoderBytesPerPixel + fileBytes;
    if (frames.empty() || decoding > allowance) return nullptr;
    // The decoder composes every frame onto a whole canvas, which is what keeping them costs.
    const bool keeps = decoding + keptBytes <= allowance &&
                       static_cast<std::int64_t>(frames.size()) * whole.pixels() <= budget::kAnimationKeptPixels;

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return nullptr;
    options.color_mode = MODE_rgbA;
    options.use_threads = 0;
    decoder->decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder->decoder) return nullptr;

    const auto count = static_cast<int>(frames.size());
    std::unique_ptr<WebpMovie> movie(new WebpMovie(std::move(frames), width, height));
    if (!keeps) {
        movie->ahead_ = std::make_unique<Ahead>(std::move(decoder), count);
        const std::uint8_t* first = movie->ahead_->waitFor(0);
        if (!first) return nullptr;
        movie->frames_.resize(static_cast<std::size_t>(movie->ahead_->frames()));
        movie->copy(movie->frames_[0], first);
        movie->ahead_->release();
        if (movie->getFrameCount() == 1) movie->ahead_.reset();
    } else {
        for (int index = 0; index < count; ++index) {
            const std::uint8_t* canvas = decoder->next();
            if (!canvas) {
                movie->frames_.resize(index);
                break;
            }
            Frame& kept = movie->frames_[index];
            const Area& area = kept.changed;
            const auto rowBytes = static_cast<std::size_t>(area.right - area.left) * 4;
            kept.pixels.resize(static_cast<std::size_t>(area.pixels()) * 4);
            for (int y = area.top; y < area.bottom; ++y) {
                std::memcpy(&kept.pixels[(y - area.top) * rowBytes],
                            canvas + (static_cast<std::size_t>(y) * width + area.left) * 4, rowBytes);
            }
        }
        if (movie->frames_.empty()) return nullptr;
        movie->show(0);
    }
    movie->takeChanges();
    return movie;
}

WebpMovie::WebpMovie(std::vector<Frame> frames, int width, int height)
    : frames_(std::move(frames)),
      texture_(Texture::create(Image(width, height), Texture::Usage::Changing)),
      canvas_(&texture_->edit(0, 0)) {}

WebpMovie::~WebpMovie() = default;

void WebpMovie::copy(const Frame& frame, const std::uint8_t* canvas) {
    const Area& area = frame.changed;
    const auto rowBytes = static_cast<std::size_t>(area.right - area.left) * 4;
    for (int y = area.top; y < area.bottom; ++y) {
        std::memcpy(canvas_->row(y) + area.left * 4,
                    canvas + (static_cast<std::size_t>(y) * canvas_->getWidth() + area.left) * 4, rowBytes);
    }
    changed_.add(area);
}

void WebpMovie::show(int index) {
    index_ = index;
    const Frame& frame = frames_[index];
    const Area& area = frame.changed;
    const auto rowBytes = static_cast<std::size_t>(area.right - area.left) * 4;
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(canvas_->row(y) + area.left * 4, &frame.pixels[(y - area.top) * rowBytes], rowBytes);
    changed_.add(area);
}

void WebpMovie::play(float seconds) {
    shownFor_ += seconds;
    if (ahead_) {
        if (const int count = ahead_->frames(); count < getFrameCount()) frames_.resize(count);
        const int count = getFrameCount();
        if (count <= 1 || shownFor_ < frames_[index_].delay) return;
        const int next = (index_ + 1) % count;
        const std::uint8_t* canvas = ahead_->holding(next);
        if (!canvas) return;
        shownFor_ -= frames_[index_].delay;
        index_ = next;
        copy(frames_[next], canvas);
        ahead_->release();
        // Later than a frame: the time that passed meanwhile is let go.
        if (shownFor_ >= frames_[index_].delay) shownFor_ = 0;
        return;
    }
    const int count = getFrameCount();
    if (count == 1) return;
    // Every round leaves the canvas as it found it, for the first frame paints all of it.
    float loop = 0;
    for (const Frame& frame : frames_) loop += frame.delay;
    if (shownFor_ >= 2 * loop) shownFor_ = std::fmod(shownFor_, loop);
    const std::int64_t allowance = std::max<std::int64_t>(std::int64_t{canvas_->getWidth()} * canvas_->getHeight(),
                                                          budget::kAnimationLeastStepPixels);
    std::int64_t spent = 0;
    while (shownFor_ >= frames_[index_].delay) {
        shownFor_ -= frames_[index_].delay;
        show((index_ + 1) % count);
        spent += frames_[index_].changed.pixels();
        if (spent >= allowance && shownFor_ >= frames_[index_].delay) {
            shownFor_ = 0;
            break;
        }
    }
}

Movie::Area WebpMovie::takeChanges() {
    const Area changed = std::exchange(changed_, {});
    if (!changed.isEmpty()) texture_->edit(changed.top, changed.bottom - changed.top);
    return changed;
}

}  // namespace qm
