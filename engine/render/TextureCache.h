#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Singleton.h"
#include "engine/render/Texture.h"

namespace qm {

// Textures by file name. Sprites hold their texture, so dropping one here never blanks the screen.
class TextureCache : public Singleton<TextureCache> {
public:
    // The file's texture, decoded now unless cached; null when it is missing or no picture.
    Texture* addImage(const std::string& file);
    // Caches a picture that was decoded elsewhere. Null for an empty image.
    Texture* addImage(Image image, const std::string& file);
    // Caches a texture whose pixels come from elsewhere.
    void addTexture(RefPtr<Texture> texture, const std::string& file);
    // Null when the file is not cached.
    Texture* getTextureForKey(const std::string& file) const;

    void removeTextureForKey(const std::string& file);
    // Drops the textures that nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;  // by full path
};

}  // namespace qm
