/*
 * Builds a text button out of up to three face sprites and gives each face that exists its own
 * bitmap-font caption. init finds the faces by skin, stores the font name and passes the faces on
 * to VButtonBase. setExtraText relies on that work: it reuses the stored font and finds each
 * caption by the child name "word".
 */
#include "ui/buttons/VaButton.h"

#include "base/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "ui/text/VBitmapLabel.h"

namespace qm {
namespace {

// The caption is a little smaller at rest, so that it seems to grow under the finger.
constexpr float kRestingScale = 0.96f;

}  // namespace

RefPtr<VaButton> VaButton::create(const std::string& caption, const std::string& skin) {
    return makeInitialised<VaButton>(caption, skin);
}

bool VaButton::init(const std::string& caption, const std::string& skin) {
    const auto normal = Sprite::createWithFrameName(format("b_%s_normal.png", skin));
    // Without a normal face there is no button; a missing pressed or disabled face is passed over
    // by addCaption.
    if (!normal) return false;
    const auto pressed = Sprite::createWithFrameName(format("b_%s_pressed.png", skin));
    const auto disabled = Sprite::tryFrameName(format("b_%s_disabled.png", skin));

    caption_ = caption;
    // Two characters of the skin name the font, so "bm" and "bmf" share b_bmfont, with b_bmfontd
    // on the disabled face.
    font_ = format("b_%sfont", skin.substr(0, 2));
    const Vec2 position = skin == "bs" ? Vec2{173, 54} : normal->center() + Vec2{0, 4};
    const auto addCaption = [&](Node* face, const std::string& font, float scale) {
        if (!face) return;
        face->setCascadeOpacity(true);
        put(VBitmapLabel::createUtf8(font, caption)).at(position).scaled(scale).named("word").in(face);
    };
    addCaption(normal, font_, kRestingScale);
    addCaption(pressed, font_, 1);
    addCaption(disabled, font_ + "d", 1);
    return VButtonBase::init(normal, pressed, disabled);
}

void VaButton::setExtraText(const std::string& text) {
    const auto addLine = [&](Node* face, float scale) {
        if (!face) return;
        if (Node* word = face->child("word")) word->setPosition(173, 65);
        // Dropping the old line first lets a second call replace the text instead of drawing over
        // it.
        face->removeChildByName("extra");
        put(VBitmapLabel::createUtf8(font_, text)).at(173, 30).scaled(scale / 2).named("extra").in(face);
    };
    addLine(getNormalNode(), kRestingScale);
    addLine(getPressedNode(), 1);
}

void VaButton::triggerClick() {
    playClickSound();
    VButtonBase::triggerClick();
}

}  // namespace qm
