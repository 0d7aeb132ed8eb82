#pragma once

#include "engine/scene/Node.h"

namespace qm {

/// The sheet that lies on a Background2Panel: as wide as the screen, and placed by its lower left corner.
class BoxBackgroundPanel : public Node {
public:
    static RefPtr<BoxBackgroundPanel> create(float height) { return makeRef<BoxBackgroundPanel>(height); }
    explicit BoxBackgroundPanel(float height);
};

}  // namespace qm
