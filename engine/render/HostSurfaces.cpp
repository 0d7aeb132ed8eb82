/*
 * Finds the host's picture by id and paints two quads, black over the whole box and then the
 * picture, which must come second to show.
 */
#include "engine/render/HostSurfaces.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace qm {

void HostSurfaces::draw(int id, const Node& node, Renderer& renderer, const Transform& world) const {
    const auto found = pictures_.find(id);
    if (found == pictures_.end()) return;
    Texture* picture = found->second.get();
    const Size box = node.size();
    // The smaller ratio fits both sides: 200 x 100 in a 100 x 100 box becomes 100 x 50.
    const float scale = std::min(box.width / picture->getPixelsWide(), box.height / picture->getPixelsHigh());
    const Size size{picture->getPixelsWide() * scale, picture->getPixelsHigh() * scale};
    const Vec2 corner{(box.width - size.width) / 2, (box.height - size.height) / 2};
    renderer.draw(nullptr, makeQuad({{}, box}, {}, {0, 0, 0, 255}), world);
    renderer.draw(picture, makeQuad({corner, size}, {0, 0, 1, 1}, {}), world);
}

}  // namespace qm
