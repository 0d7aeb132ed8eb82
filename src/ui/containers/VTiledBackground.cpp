/*
 * Fills a strip with copies of one sprite frame, and the frame's shape decides the direction. init
 * fills in a zero measure across the strip before either tiling method lays the copies and sets
 * the node's size.
 */
#include "ui/containers/VTiledBackground.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Put.h"

namespace qm {

RefPtr<VTiledBackground> VTiledBackground::create(float width, float height, const std::string& frame) {
    return makeInitialised<VTiledBackground>(width, height, frame);
}

bool VTiledBackground::init(float width, float height, const std::string& frame) {
    SpriteFrame* tile = SpriteFrameCache::getInstance()->getFrame(frame);
    // True here still yields a node, with no tiles and no size set.
    if (!tile) return true;
    const Size own = tile->getSize();
    if (own.height > own.width) {
        tileSideways(tile, {width, height == 0 ? own.height : height});
    } else {
        tileUpwards(tile, {width == 0 ? own.width : width, height});
    }
    return true;
}

void VTiledBackground::tileSideways(SpriteFrame* tile, Size area) {
    const float step = std::floor(tile->getSize().width);
    // Without this a frame narrower than one unit would give a step of 0 and an endless loop.
    if (step < 1) return;
    for (float x = 0; x < area.width; x += step) {
        put(Sprite::createWithFrame(tile)).anchored(anchor::kBottomLeft).at(x, 0).in(this);
    }
    setSize(area);
    setAnchor(anchor::kCenter);
}

void VTiledBackground::tileUpwards(SpriteFrame* tile, Size area) {
    // Each tile overlaps the next by a third.
    const float step = std::floor(2 * tile->getSize().height / 3);
    if (step < 1) return;
    // The extra step covers the top edge: a tile 90 high gives a step of 60, so an area 100 high
    // gets tiles at 0, 60 and 120.
    for (float y = 0; y < area.height + step; y += step) {
        put(Sprite::createWithFrame(tile)).anchored(anchor::kLeft).at(0, y).in(this);
    }
    setSize(area);
    setAnchor(anchor::kCenter);
}

}  // namespace qm
