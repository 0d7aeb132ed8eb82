#include "ui/buttons/VButton.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

namespace qm {

RefPtr<VButton> VButton::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto button = makeRef<VButton>();
    button->initWithImage(normal, pressed, disabled);
    return button;
}

RefPtr<VButton> VButton::create(RefPtr<Node> normal, RefPtr<Node> pressed, RefPtr<Node> disabled) {
    return makeInitialised<VButton>(normal, pressed, disabled);
}

RefPtr<VButton> VButton::create(Size size) {
    return put(makeRef<VButton>()).sized(size).node();
}

bool VButton::initWithImage(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return init(Sprite::createWithFrameName(normal), Sprite::createWithFrameName(pressed),
                Sprite::createWithFrameName(disabled));
}

void VButton::triggerClick() {
    playClickSound();
    VButtonBase::triggerClick();
}

}  // namespace qm
