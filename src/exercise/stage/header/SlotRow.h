#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace qm {

class Node;

/// How a header's row of lives or of targets looks. Its frames are STEM_fl (the ends), _fs (between two slots),
/// _fm (a slot), _sd (the hollow in it) and _sb (the token).
struct SlotRowStyle {
    std::string stem;
    /// How far a separator and its neighbours overlap.
    float overlap;
    /// Where the token stands in its slot, if not in the middle.
    std::optional<Vec2> tokenAt{};
};

/// Adds the row to the header and returns its tokens from the left, of which the first `filled` are visible.
/// There are never more slots than the header has room for.
std::vector<Node*> addSlotRow(Node* header, const SlotRowStyle& style, int slots, int filled);

}  // namespace qm
