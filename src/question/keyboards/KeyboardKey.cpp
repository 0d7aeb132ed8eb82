#include "question/keyboards/KeyboardKey.h"

#include "base/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "platform/AudioManager.h"
#include "question/keyboards/Keyboard.h"

namespace qm {

namespace {

constexpr Color kLegendColor{159, 100, 43};
constexpr Vec2 kLegendOffset{0, 9};  // small letters sit low in their line, and the key has a lip
constexpr float kPressedScale = 1.06f;

RefPtr<Node> createFace(KeyCode code, const std::string& variant, const char* state) {
    if (auto own = Sprite::tryFrameName(format("key_board_%d%s_%s.png", code, variant, state))) return own;
    auto blank = Sprite::createWithFrameName(format("key_board_%d_%s.png", kKeyBlank, state));
    if (!blank) return nullptr;
    auto* legend = put(Label::create(textOfKey(code), "Symbola.ttf", 72)).at(blank->center() + kLegendOffset).in(blank);
    legend->setTextColor(kLegendColor);
    return blank;
}

}  // namespace

RefPtr<KeyboardKey> KeyboardKey::createWidthKeyCode(Keyboard* keyboard, KeyCode code, const std::string& variant) {
    auto key = makeRef<KeyboardKey>();
    key->init(createFace(code, variant, "normal"),
              put(createFace(code, variant, "pressed")).scaled(kPressedScale).node(), nullptr);
    key->setName(format("key_%d", code));
    key->clickCallback = [keyboard, code] { keyboard->triggerKeyPress(code); };
    return key;
}

void KeyboardKey::triggerClick() {
    AudioManager::getInstance()->playEffect("click.mp3");
    VButtonBase::triggerClick();
}

}  // namespace qm
