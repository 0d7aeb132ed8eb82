/*
 * Blocks touches from construction on, and leaves the veil, wheel and text to build(), which runs
 * once when the spinner's delay is over.
 */
#include "ui/overlays/ConnectionPanel.h"

#include "ui/overlays/Spinner.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Pictures.h"

namespace qm {

RefPtr<ConnectionPanel> ConnectionPanel::create(bool dim) {
    return makeRef<ConnectionPanel>(dim);
}

RefPtr<ConnectionPanel> ConnectionPanel::create(bool dim, const std::string& tip) {
    auto panel = create(dim);
    // The timer set in the constructor has yet to fire, so build() still reads this text.
    panel->setTip(tip);
    return panel;
}

ConnectionPanel::ConnectionPanel(bool dim) {
    swallowTouches(this);
    scheduleOnce("layer_bg", spinner::kDelay, [this, dim] { build(dim); });
}

void ConnectionPanel::build(bool dim) {
    if (dim) putVeil(kBlack.withAlpha(175)).in(this);
    spinner::addWheel(this);
    spinner::addTip(this, tip_);
}

}  // namespace qm
