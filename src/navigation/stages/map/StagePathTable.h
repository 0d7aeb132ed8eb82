#pragma once

#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Geometry.h"

// Where stages lie on a map. The path repeats every twelve stages; each y is measured from the path's base line.
namespace qm::StagePathTable {

inline constexpr int kStagesPerSection = 12;
inline constexpr float kSectionWidth = 3840;

// A stage's "no", held to what a map can show.
int placeOf(const Json& stage);
Vec2 centerOf(const Json& stage);
// The dots that lead to the stage: along the path, or to a branch stage from the path. None for the first stage.
std::vector<Vec2> trailTo(const Json& stage);

// The stretch of the map that a run of stages with the same "section" covers.
struct Band {
    std::string name;
    float left;
    float right;
};
// A stage whose centre lies below `clearBelow` reaches down into the bands' row, and the bands give way to it.
std::vector<Band> bandsOf(const Json& stages, float clearBelow = -1e9f);

// The first stage that is open and has no star yet, or 0.
int firstUnplayed(const Json& stages);

}  // namespace qm::StagePathTable
