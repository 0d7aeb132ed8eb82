/*
 * Fills the shared dialog box with the goal page over a dimmed popup layer; a stage without "task"
 * gets just the box and its close button.
 */
#include "navigation/stages/TaskPanel.h"

#include "navigation/stages/dialogs/StageDialogParts.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void TaskPanel::willEnter() {
    logPageView("/Quillmoor/task.shtml");
    put(VPopupLayer::create(kDimmed)).in(root);
    auto* box = addStageDialogBox(root);
    if (const Json& stage = Player::me()->getStage(intent["stage_id"].asInt()); stage.has("task"))
        addGoalPage(box, stage, 390);
    putCloseButton(this).at(1638, middleY() + 365).in(box);
}

}  // namespace qm
