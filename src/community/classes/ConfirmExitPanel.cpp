/*
 * Puts the question with the names from the intent and sends "exit_banji" on confirmation. Success
 * closes the panel; a failure leaves it open for another try.
 */
#include "community/classes/ConfirmExitPanel.h"

#include <utility>

#include "services/screen/ScreenKit.h"

namespace qm {

void ConfirmExitPanel::willEnter() {
    asking_ = false;
    auto* frame = addDialog<SmallTitleBox>(this);
    addTitlePlate(frame, "退出班级");
    const std::string question =
        format("退出“%s%s”?", intent["school_name"].asString(), intent["banji_name"].asString());
    putParagraph(question, 48, 1100).at(kMiddleX, middleY() + 60).z(1).in(frame);
    putButton("g_confirm", [this] { leave(); }).at(kMiddleX, middleY() - 360).named("confirm").in(frame);
}

void ConfirmExitPanel::leave() {
    // The flag is set in the same step that tests it, so further taps send nothing until the reply
    // clears it.
    if (std::exchange(asking_, true)) return;
    const auto onReply = [this](bool ok, const std::string& message, const Json& result) {
        asking_ = false;
        if (!ok) return toastError(message);
        // Taken out before finish(), so that nothing after that call reads the panel.
        const std::string farewell = result["success_msg"].asString();
        finish();
        if (!farewell.empty()) toastSuccess(farewell);
    };
    Player::me()->act({{"type", "exit_banji"}, {"banji_id", intent["banji_id"].asInt()}}, onReply, this);
}

}  // namespace qm
