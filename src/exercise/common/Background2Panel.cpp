/*
 * Lays the paper, its textures and the head strip over the whole screen, measuring from the top
 * and right edges so that they follow the screen's size.
 */
#include "exercise/common/Background2Panel.h"

#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {

Background2Panel::Background2Panel() {
    const float top = screenHeight();
    if (auto* paper = putSprite("mp_mid_bg.png").at(screenCenter()).in(this)) {
        // Stretches the height alone to 1.3 screens: a picture 1000 high on a screen of 1500 is
        // scaled by 1.95.
        paper->setScaleY(1.3f * top / paper->height());
    }
    putSprite("mp_texture1.png").at(250, top - 150).in(this);
    putSprite("mp_texture2.png").at(550, top - 110).in(this);
    putSprite("mp_texture3.png").at(kScreenWidth - 350, top - 110).in(this);
    putSprite("mp_texture1.png").at(kScreenWidth - 550, top - 140).in(this);
    putSprite("mp_texture4.png").at(kScreenWidth - 200, top - 150).in(this);
    putSprite("mp_head_bg.png").anchored(anchor::kTopLeft).at(-2, top + 2).in(this);
}

}  // namespace qm
