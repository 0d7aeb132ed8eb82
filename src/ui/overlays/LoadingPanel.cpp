/*
 * One timer, set in the constructor, puts up veil, wheel and tip together, so nothing is drawn
 * until the spinner's delay is over.
 */
#include "ui/overlays/LoadingPanel.h"

#include "framework/VDirector.h"
#include "ui/overlays/Spinner.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {

RefPtr<LoadingPanel> LoadingPanel::create(bool dim, bool tip, bool swallow) {
    return makeRef<LoadingPanel>(dim, tip, swallow);
}

LoadingPanel::LoadingPanel(bool dim, bool tip, bool swallow) {
    if (swallow) swallowTouches(this);
    scheduleOnce("loading_panel", spinner::kDelay, [this, dim, tip] { build(dim, tip); });
}

void LoadingPanel::removeTip() {
    removeChildByName("tip");
}

void LoadingPanel::build(bool dim, bool tip) {
    if (dim) putVeil(kDimmed).in(this);
    spinner::addWheel(this);
    const auto& pickTip = VDirector::getInstance()->hooks.pickLoadingTip;
    // The text comes from a hook of the director; while that is unset, no tip is shown even if
    // asked for.
    if (tip && pickTip) spinner::addTip(this, pickTip());
}

}  // namespace qm
