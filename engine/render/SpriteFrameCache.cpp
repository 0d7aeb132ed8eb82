/*
 * Finds sprite frames by name and remembers which sheet brought them. A sheet's frames are filed
 * twice, by name in `frames_` and by plist in `sheets_`, so that unloading a sheet takes out just
 * its own frames.
 */
#include "engine/render/SpriteFrameCache.h"

#include <filesystem>

#include "engine/render/PropertyList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace qm {

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const auto picture = std::filesystem::path(plist).replace_extension(".png");
    return addSpriteFramesWithFile(plist, TextureCache::getInstance()->addImage(picture));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    const auto sheet = PropertyList::load(plist);
    const auto* entries = sheet.find("frames");
    const float scale = sheet.number("scale", Stage::getInstance()->contentScale());
    // Checked before the old frames go, so a failed reload leaves them in use. The negated test
    // also refuses a NaN scale.
    if (!texture || !entries || !(scale > 0)) return false;

    removeSpriteFramesFromFile(plist);
    auto& loaded = sheets_[plist];
    for (const auto& entry : entries->members) {
        const Rect pixels{entry.number("x"), entry.number("y"), entry.number("width"), entry.number("height")};
        loaded.push_back(SpriteFrame::create(texture, pixels, scale));
        addSpriteFrame(loaded.back(), entry.key);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    frames_[name].push_back(std::move(frame));
}

SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
    const auto found = frames_.find(name);
    // `back` needs a list that is not empty, which is why removal by sheet erases a name along
    // with its last frame.
    return found == frames_.end() ? nullptr : found->second.back().get();
}

SpriteFrame* SpriteFrameCache::getFrame(const std::string& name) const {
    SpriteFrame* frame = findFrame(name);
    if (!frame) reportMissing(name);
    return frame;
}

void SpriteFrameCache::reportMissing(const std::string& name) const {
    if (onMissing && !name.empty()) onMissing(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // The extracted node keeps its frames alive through the loop. With `coin` loaded from sheet A
    // and then B, removing B leaves A's `coin` at the back, in use again.
    const auto sheet = sheets_.extract(plist);
    if (!sheet) return;
    for (const auto& frame : sheet.mapped()) {
        const auto named = frames_.find(frame->getName());
        // `removeSpriteFrameByName` may have taken the name already; it leaves `sheets_` alone.
        if (named == frames_.end()) continue;
        std::erase(named->second, frame);
        if (named->second.empty()) frames_.erase(named);
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

RefPtr<SpriteFrame> SpriteFrameCache::getFrameOrFile(const std::string& name) const {
    if (SpriteFrame* frame = findFrame(name)) return frame;
    // The cache does not file this frame, so each call that falls back to the picture makes a new
    // one.
    auto frame = SpriteFrame::create(TextureCache::getInstance()->addImage(name));
    if (!frame) reportMissing(name);
    return frame;
}

}  // namespace qm
