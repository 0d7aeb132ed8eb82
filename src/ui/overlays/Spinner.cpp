/*
 * Puts the wheel at the screen's centre and the text 250 below its middle, as named children of
 * the overlay.
 */
#include "ui/overlays/Spinner.h"

#include "engine/actions/Actions.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm::spinner {

// A full turn takes 1.5 s and repeats until the wheel is removed.
void addWheel(Node* overlay) {
    putSprite("loading_panel_circle.png")
        .at(screenCenter())
        .named("spinner")
        .running(forever(rotateBy(1.5f, 360)))
        .in(overlay);
}

// LoadingPanel::removeTip() finds the line by its name.
void addTip(Node* overlay, const std::string& text) {
    auto* tip = putParagraph(text, 48, 1800, TextAlign::Center, kWhite, kBoldFont)
                    .at(kMiddleX, middleY() - 250)
                    .named("tip")
                    .in(overlay);
    // Without dimming it stands on whatever the screen shows.
    tip->enableShadow(kBlack.withAlpha(140));
}

}  // namespace qm::spinner
