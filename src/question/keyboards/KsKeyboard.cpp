#include "question/keyboards/KsKeyboard.h"

#include "engine/io/UserDefaults.h"
#include "engine/scene/Put.h"
#include "question/keyboards/KeyboardKey.h"

namespace qm {

struct KsKeyboard::Layout {
    Size size;
    std::string_view keys;
    int columns;
    Vec2 firstKey;
    float rowPitch;
    const char* enterVariant;
    Vec2 enterKey;
};

namespace {

constexpr float kKeyScale = 1.2f;
constexpr float kColumnPitch = 180;

}  // namespace

RefPtr<KsKeyboard> KsKeyboard::create() {
    return makeRef<KsKeyboard>();
}

KsKeyboard::KsKeyboard() {
    constexpr Layout kWide{{980, 520}, "1234\b5678-90.", 5, {130, 400}, 145, "_r2", {760, 110}};
    constexpr Layout kTall{{610, 860}, "1234567890.\b", 3, {130, 730}, 150, "_r3", {310, 130}};
    addKeys(UserDefaults::getInstance()->getString("keyboard_style", "right") == "down" ? kWide : kTall);
}

void KsKeyboard::addKeys(const Layout& layout) {
    setSize(layout.size);
    int place = 0;
    for (const char code : layout.keys) {
        const Vec2 cell{place % layout.columns, place / layout.columns};
        const Vec2 position = layout.firstKey + Vec2{cell.x * kColumnPitch, -cell.y * layout.rowPitch};
        put(KeyboardKey::createWidthKeyCode(this, static_cast<KeyCode>(code))).scaled(kKeyScale).at(position).in(this);
        ++place;
    }
    put(KeyboardKey::createWidthKeyCode(this, kKeyEnter, layout.enterVariant))
        .scaled(kKeyScale)
        .at(layout.enterKey)
        .in(this);
}

}  // namespace qm
