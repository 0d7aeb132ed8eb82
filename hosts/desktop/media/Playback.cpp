#include "hosts/desktop/media/Playback.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "hosts/desktop/media/Libmpv.h"

namespace qm {
namespace {

using Option = std::pair<const char*, const char*>;

constexpr Option kCommonOptions[] = {{"load-scripts", "no"},
                                     {"ytdl", "no"},
                                     {"osc", "no"},
                                     {"load-stats-overlay", "no"},
                                     {"load-osd-console", "no"},
                                     {"load-auto-profiles", "no"},
                                     {"osd-level", "0"},
                                     {"sid", "no"},
                                     {"autoload-files", "no"},
                                     {"tls-verify", "yes"},
                                     {"network-timeout", "15"},
                                     {"demuxer-max-bytes", "32MiB"},
                                     {"hr-seek", "yes"},
                                     {"audio-client-name", "Quillmoor"}};
constexpr Option kVideoOptions[] = {{"vo", "libmpv"},        {"keep-open", "yes"},         {"keep-open-pause", "no"},
                                    {"keepaspect", "no"},    {"video-timing-offset", "0"}, {"profile", "sw-fast"},
                                    {"vd-lavc-threads", "2"}};

constexpr const char* kObservedNumbers[] = {"duration", "time-pos", "demuxer-cache-time", "dwidth", "dheight"};
constexpr const char* kObservedFlags[] = {"paused-for-cache", "eof-reached"};

constexpr float kLargestPictureSide = 1920;
// libmpv converts rows of a multiple of this many pixels much faster.
constexpr int kRowAlignment = 16;

// Silencing SDL, as the tests do, silences this too.
const char* soundOutputs() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string_view name = driver ? driver : "";
    return name == "dummy" || name == "none" ? "null" : "pulse,alsa,null";
}

RefPtr<Texture> pictureFor(Size video, RefPtr<Texture> present) {
    const float width = video.width * std::min(1.f, kLargestPictureSide / std::max(video.width, video.height));
    const int wide = static_cast<int>(std::ceil(width / kRowAlignment)) * kRowAlignment;
    const int high = std::clamp<int>(std::lround(wide * video.height / video.width), 1, Image::kMaxSide);
    if (present && present->getPixelsWide() == wide && present->getPixelsHigh() == high) return present;
    auto picture = Texture::create(Image(wide, high), Texture::Usage::Changing);
    if (picture) picture->setOpaque(true);
    return picture;
}

}  // namespace

std::unique_ptr<Playback> Playback::create(Kind kind) {
    const Libmpv* mpv = Libmpv::get();
    mpv_handle* handle = mpv ? mpv->create() : nullptr;
    if (!handle) return nullptr;
    auto playback = std::make_unique<Playback>(*mpv, handle);

    for (const auto& [name, value] : kCommonOptions) mpv->setOption(handle, name, value);
    mpv->setOption(handle, "ao", soundOutputs());
    if (kind == Kind::Video) {
        for (const auto& [name, value] : kVideoOptions) mpv->setOption(handle, name, value);
    } else {
        mpv->setOption(handle, "vid", "no");
    }
    if (mpv->initialize(handle) < 0) return nullptr;

    for (const char* name : kObservedNumbers) mpv->observe(handle, 0, name, MPV_FORMAT_DOUBLE);
    for (const char* name : kObservedFlags) mpv->observe(handle, 0, name, MPV_FORMAT_FLAG);
    char software[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, software}, {}};
    if (kind == Kind::Video && mpv->createRenderer(&playback->renderer_, handle, parameters) < 0) return nullptr;
    return playback;
}

std::string Playback::sourceOf(const std::string& urlOrFile) {
    if (urlOrFile.starts_with("http://") || urlOrFile.starts_with("https://")) return urlOrFile;
    return FileUtils::getInstance()->fullPath(urlOrFile);
}

Playback::~Playback() {
    if (renderer_) mpv_.freeRenderer(renderer_);
    mpv_.destroy(handle_);
}

void Playback::run(std::initializer_list<const char*> words) {
    std::vector<const char*> command(words);
    command.push_back(nullptr);
    mpv_.command(handle_, 0, command.data());
}

void Playback::load(const std::string& source, double start, double end) {
    while (poll()) {
    }
    fileStarted_ = false;
    set("start", std::to_string(std::max(start, 0.0)));
    set("end", end > start ? std::to_string(end) : "none");
    run({"loadfile", source.c_str()});
}

void Playback::unload() {
    fileStarted_ = false;
    run({"stop"});
}

void Playback::seek(double position) {
    run({"seek", std::to_string(position).c_str(), "absolute"});
}

std::optional<Playback::Event> Playback::poll() {
    followVolume();
    for (const mpv_event* event; (event = mpv_.waitEvent(handle_, 0))->event_id != MPV_EVENT_NONE;) {
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) note(*static_cast<mpv_event_property*>(event->data));
        if (event->event_id == MPV_EVENT_START_FILE) fileStarted_ = true;
        if (!fileStarted_) continue;
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) return Event::Ready;
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto& end = *static_cast<mpv_event_end_file*>(event->data);
            status_.errorCode = end.error;
            if (end.reason == MPV_END_FILE_REASON_EOF) return Event::Finished;
            if (end.reason == MPV_END_FILE_REASON_ERROR) return Event::Failed;
        }
    }
    if (renderer_) updatePicture();
    return std::nullopt;
}

void Playback::note(const mpv_event_property& property) {
    const std::string_view name = property.name;
    const bool flag = property.format == MPV_FORMAT_FLAG && *static_cast<int*>(property.data);
    if (name == "paused-for-cache") status_.buffering = flag;
    if (name == "eof-reached") endSeen_ = flag;
    if (property.format != MPV_FORMAT_DOUBLE) return;

    const double number = *static_cast<double*>(property.data);
    if (name == "duration") status_.duration = number;
    if (name == "time-pos") status_.position = number;
    if (name == "demuxer-cache-time") status_.bufferedUntil = number;
    if (name == "dwidth") videoSize_.width = static_cast<float>(number);
    if (name == "dheight") videoSize_.height = static_cast<float>(number);
}

// What was observed may date from before a seek, so it is confirmed.
bool Playback::isAtEnd() const {
    int reached = 0;
    return endSeen_ && mpv_.getProperty(handle_, "eof-reached", MPV_FORMAT_FLAG, &reached) >= 0 && reached;
}

// libmpv's volume is a percentage on a cubic scale.
void Playback::followVolume() {
    const float volume = Audio::getInstance()->getVolume();
    if (std::exchange(volume_, volume) != volume) set("volume", std::to_string(100 * std::cbrt(volume)));
}

void Playback::updatePicture() {
    pictureDue_ |= (mpv_.updateRenderer(renderer_) & MPV_RENDER_UPDATE_FRAME) != 0;
    if (!pictureDue_ || videoSize_.empty()) return;
    pictureDue_ = false;
    picture_ = pictureFor(videoSize_, picture_);
    if (!picture_) return;

    Image& image = picture_->edit();
    int size[] = {image.getWidth(), image.getHeight()};
    std::size_t stride = image.getWidth() * 4;
    char format[] = "rgb0";
    int waitForItsTime = 0;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, image.row(0)},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &waitForItsTime},
                                     {}};
    mpv_.render(renderer_, parameters);
    // The fourth byte of each pixel is left undefined.
    for (std::uint8_t *pixel = image.row(0), *end = image.row(size[1]); pixel != end; pixel += 4) pixel[3] = 255;
}

}  // namespace qm
