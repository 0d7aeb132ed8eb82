#pragma once

#include "engine/render/ColorLayer.h"

namespace qm {

/// A full-screen colour that swallows every touch its own children leave: the backdrop of custom dialogs and effects.
class VPopupLayer : public ColorLayer {
public:
    static RefPtr<VPopupLayer> create(Color color);
    explicit VPopupLayer(Color color);
};

}  // namespace qm
