#pragma once

#include <unordered_map>

#include "engine/core/Singleton.h"
#include "engine/render/Texture.h"

namespace qm {

class Node;
class Renderer;

// Pictures that the host produces and the scene places, such as video. The host shows a texture under
// an id; the node that stands for it draws it, so controls lie above it and backdrops beneath.
class HostSurfaces : public Singleton<HostSurfaces> {
public:
    void show(int id, RefPtr<Texture> picture) { pictures_[id] = std::move(picture); }
    void hide(int id) { pictures_.erase(id); }

    // Fits the picture into the node's content rectangle, between black bars. Draws nothing while the
    // host shows nothing under the id.
    void draw(int id, const Node& node, Renderer& renderer, const Transform& world) const;

private:
    std::unordered_map<int, RefPtr<Texture>> pictures_;
};

}  // namespace qm
