#pragma once

#include <functional>
#include <string>

#include "base/Json.h"
#include "engine/scene/Node.h"

// The pages of tiles that the version and option choosers share.
namespace qm {

class VButton;
class VPanel;

// Nine tiles a page within a SmallTitleBox, with dots and arrows when there are more. It opens at `shownTile`.
void addChoicePages(Node* box, int tiles, std::function<RefPtr<Node>(int tile)> makeTile, int shownTile, float dotsY);

// A tile to tap. While disabled it looks selected.
RefPtr<VButton> makeChoiceTile(const std::string& caption, std::function<void()> onClick);

// The whole dialog over `versions` ({"id", "name"}). It opens at the version `shownId`.
void addVersionDialog(VPanel* panel, const Json& versions, int currentId, int shownId,
                      std::function<void(int versionId)> onChoose);

}  // namespace qm
