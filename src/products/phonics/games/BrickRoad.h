#pragma once

#include <optional>
#include <vector>

#include "base/Json.h"
#include "engine/core/Geometry.h"

namespace qm {

// The row of bricks and gaps of the jumping game, in the coordinates of its map.
class BrickRoad {
public:
    static constexpr float kSpacing = 280;

    struct Tile {
        Vec2 position;
        bool isBrick = false;
        bool isFinal = false;
    };
    // A gap, and the tile up to which the road is whole once it is filled.
    struct Crossing {
        int gap = 0;
        int end = 0;
    };

    // Each value is level * 1000 + kind. The kind's bits are 1 a brick, 2 the start and 4 the goal; level 0 means 10,
    // the base line.
    explicit BrickRoad(const Json& values = {});

    const std::vector<Tile>& tiles() const { return tiles_; }
    float width() const;
    // Of several start tiles, the last; without any, the first tile.
    int start() const { return start_; }
    std::optional<Crossing> crossingAfter(int index) const;
    // How far to scroll so as to follow that x without baring an end of the map.
    float cameraFor(float x, float viewWidth) const;

private:
    std::vector<Tile> tiles_;
    int start_ = 0;
};

// The height of a jump over time: first up, then down.
struct JumpArc {
    static constexpr float kSeconds = 0.6f;

    // To a place that much higher.
    static JumpArc over(float climb);

    float rise = 0;
    float fall = 0;
    float riseSeconds = 0;
    float fallSeconds = 0;
};

}  // namespace qm
