#pragma once

#include <string>

#include "base/Json.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

/// What the rankings, the profile card and the thumb-up log share. Their frames are in the sheet "board".
/// A `pupil` is an object with "avatar", "frame" and "level".
namespace qm {

inline constexpr Color kBoardBrown{153, 96, 28};
inline constexpr Color kBoardGreen{99, 112, 0};

/// The picture of a card, and its level plate.
void addPortrait(Node* parent, const Json& pupil, Vec2 position, Vec2 levelPosition);
/// The same for a row of a list, which is green for the viewer's own.
void addRowPortrait(Node* row, const Json& pupil, Vec2 position, Vec2 levelPosition, bool ownRow = false);

/// The twinkling emblem of a clan. Null for a type that has none.
Placement<Sprite> putTribe(const Json& clan);
/// The clan's name in the clan's own font.
Placement<Node> putTribeName(const Json& clan);

/// The button in the lower right corner that starts the share of that name.
void addShareButton(Node* parent, const std::string& stem, const std::string& shareName);

}  // namespace qm
