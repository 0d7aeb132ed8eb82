#pragma once

#include <concepts>
#include <functional>
#include <string>

#include "framework/VPanel.h"
#include "ui/dialogs/SmallTitleBox.h"
#include "ui/dialogs/TinyTitleBox2.h"
#include "ui/dialogs/TitleBox.h"

/// The usual ways to set up a dialog. A frame's children use screen coordinates.
namespace qm {

/// Dims the panel and gives it the frame, named "box", whose close button finishes it.
/// A title is written in the title font "boxt_tf"; without one there is no title bar.
void addDialog(VPanel* panel, RefPtr<DialogFrame> frame, const std::string& title = {});

/// The same with the usual frame, which has trees and no head, and pops in:
///     auto* frame = addDialog<SmallTitleBox>(this, "兑换魔法");
template <std::derived_from<DialogFrame> Frame>
Frame* addDialog(VPanel* panel, const std::string& title = {}) {
    const auto frame = Frame::create(false, true, true);
    addDialog(panel, frame, title);
    return frame;
}

/// The plain title plate of a SmallTitleBox, with a caption in the bold system font.
void addTitlePlate(SmallTitleBox* frame, const std::string& title);

/// A dialog within a screen rather than a panel of its own: a dimming VPopupLayer of that name on the parent, holding
/// a SmallTitleBox named "box". The box's closeCallback removes both.
SmallTitleBox* addPopupBox(Node* parent, const std::string& name);

struct Confirmation {
    std::string title;
    std::string message;
    /// Runs after the box has gone.
    std::function<void()> onConfirm;
    /// The caption of a "bm" button; when empty, the standard confirm button.
    std::string caption{};
};

/// A popup box named "alert" that asks before something is done. Its button is named "confirm".
SmallTitleBox* addConfirmBox(Node* parent, Confirmation confirmation);

}  // namespace qm
