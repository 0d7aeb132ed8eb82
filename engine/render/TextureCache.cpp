/*
 * Keeps one texture per resolved path and decodes a file only when its key is not there yet.
 * Lookups, additions and removals by name all go through `keyOf`, so a name finds its texture only
 * while it still resolves to the same key.
 */
#include "engine/render/TextureCache.h"

#include "engine/io/FileUtils.h"

namespace qm {
namespace {

// One name can mean different files as the search paths change.
std::string keyOf(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPath(file);
    // A name that resolves to no file serves as its own key, so a texture made elsewhere can be
    // cached under it.
    return path.empty() ? file : path;
}

}  // namespace

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    if (Texture* cached = getTextureForKey(file)) return cached;
    Image image;
    image.initWithFile(FileUtils::getInstance()->fullPath(file));
    return addImage(std::move(image), file);
}

Texture* TextureCache::addImage(Image image, const std::string& file) {
    const auto texture = Texture::create(std::move(image));
    // An empty image is not cached, so the next request for that file tries again.
    if (texture) textures_[keyOf(file)] = texture;
    return texture.get();
}

void TextureCache::addTexture(RefPtr<Texture> texture, const std::string& file) {
    if (texture) textures_[keyOf(file)] = std::move(texture);
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    const auto found = textures_.find(keyOf(file));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    textures_.erase(keyOf(file));
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace qm
