/*
 * Stands between the players and a MediaEngine: it picks the source, passes the app's volume on,
 * and copies the engine's events, status and pictures to where the players read them, mostly from
 * poll().
 */
#include "hosts/desktop/media/Playback.h"

#include "base/Deployment.h"
#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "hosts/desktop/media/MediaModule.h"

namespace qm {

std::unique_ptr<Playback> Playback::create(Kind kind) {
    auto engine = MediaModule::create(kind == Kind::Video, Deployment::current().proxy);
    return engine ? std::make_unique<Playback>(std::move(engine)) : nullptr;
}

std::string Playback::sourceOf(const std::string& urlOrFile) {
    if (urlOrFile.starts_with("http://") || urlOrFile.starts_with("https://")) return urlOrFile;
    return FileUtils::getInstance()->fullPath(urlOrFile);
}

void Playback::load(const std::string& source, double start, double end) {
    // Set before loading, so that the clip does not start at an outdated volume.
    followVolume();
    engine_->load(source, start, end);
}

std::optional<Playback::Event> Playback::poll() {
    followVolume();
    const auto event = engine_->takeEvent();
    status_ = engine_->status();
    // The picture is fetched only once the events have run out, thus once for each round of
    // polling.
    if (!event) updatePicture();
    return event;
}

void Playback::followVolume() {
    const float volume = Audio::getInstance()->getVolume();
    // Only a change reaches the engine. The initial -1 makes the first volume count as one.
    if (std::exchange(volume_, volume) != volume) engine_->setVolume(volume);
}

void Playback::updatePicture() {
    engine_->takePicture([this](MediaEngine::PictureSize size) -> std::uint8_t* {
        // The texture is reused while the size stays the same, and replaced when it changes.
        if (!picture_ || picture_->getPixelsWide() != size.width || picture_->getPixelsHigh() != size.height) {
            picture_ = Texture::create(Image(size.width, size.height), Texture::Usage::Changing);
            if (!picture_) return nullptr;
            picture_->setOpaque(true);
        }
        return picture_->edit().row(0);
    });
}

}  // namespace qm
