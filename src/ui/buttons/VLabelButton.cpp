#include "ui/buttons/VLabelButton.h"

namespace qm {

RefPtr<VLabelButton> VLabelButton::create(RefPtr<Node> label) {
    return makeInitialised<VLabelButton>(label);
}

bool VLabelButton::init(RefPtr<Node> label) {
    return label && VButton::init(label, nullptr, nullptr);
}

}  // namespace qm
