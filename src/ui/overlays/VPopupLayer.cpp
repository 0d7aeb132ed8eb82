/*
 * Makes the colour layer swallow touches from its construction on, before any child is added.
 */
#include "ui/overlays/VPopupLayer.h"

#include "ui/screen/Buttons.h"

namespace qm {

RefPtr<VPopupLayer> VPopupLayer::create(Color color) {
    return makeRef<VPopupLayer>(color);
}

VPopupLayer::VPopupLayer(Color color) : ColorLayer(color) {
    swallowTouches(this);
}

}  // namespace qm
