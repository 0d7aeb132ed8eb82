/*
 * Sets up dialogs of two kinds: a frame in a panel's root, and a popup box inside a screen on a
 * dimming layer of its own. Each wires the frame's closeCallback to what must go, the whole panel
 * or just the popup layer. addConfirmBox() builds on addPopupBox() and reuses that callback for
 * its button.
 */
#include "ui/screen/Dialogs.h"

#include "ui/overlays/VPopupLayer.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm {

void addDialog(VPanel* panel, RefPtr<DialogFrame> frame, const std::string& title) {
    panel->setBackground(kDimmed);
    frame->closeCallback = [panel] { panel->finish(); };
    if (!title.empty()) frame->setTitle({}, title);
    put(frame).named("box").in(panel->root);
}

void addTitlePlate(SmallTitleBox* frame, const std::string& title) {
    if (auto* plate = putSprite("g_title_bg.png").at(kMiddleX, middleY() + 360).z(5).in(frame)) {
        putBoldLabel(title, 52).at(plate->width() / 2, 78).in(plate)->enableOutline(DialogFrame::kTitleOutline, 3);
    }
}

SmallTitleBox* addPopupBox(Node* parent, const std::string& name) {
    auto* popup = put(VPopupLayer::create(kDimmed)).named(name).z(kOverlayZ).in(parent);
    auto* box = put(SmallTitleBox::create(false, true, true)).named("box").in(popup);
    if (box) box->closeCallback = [popup] { popup->removeFromParent(); };
    return box;
}

SmallTitleBox* addConfirmBox(Node* parent, Confirmation confirmation) {
    auto* box = addPopupBox(parent, "alert");
    if (!box) return nullptr;
    addTitlePlate(box, confirmation.title);
    putParagraph(confirmation.message, 48, 1100).at(kMiddleX, middleY() + 30).in(box);

    // Holds a copy of the callback as it stands now, so a closeCallback assigned later does not
    // change this button. With an empty onConfirm the button just closes the box.
    const auto confirm = [close = box->closeCallback, onConfirm = std::move(confirmation.onConfirm)] {
        close();
        if (onConfirm) onConfirm();
    };
    // Both arms are turned into RefPtr<Node> because the two buttons differ in type.
    const auto button = confirmation.caption.empty()
                            ? RefPtr<Node>(putButton("g_confirm", confirm).node())
                            : RefPtr<Node>(putTextButton(confirmation.caption, "bm", confirm).node());
    put(button).at(kMiddleX, middleY() - 360).named("confirm").z(5).in(box);
    return box;
}

}  // namespace qm
