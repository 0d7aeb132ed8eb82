/*
 * Shows the question from the intent with a single confirm button, whose tap closes the panel and
 * passes the answer back to whoever opened it.
 */
#include "exercise/homework/HomeworkConfirmSubmitPanel.h"

#include "services/screen/ScreenKit.h"

namespace qm {

void HomeworkConfirmSubmitPanel::willEnter() {
    auto* frame = addDialog<SmallTitleBox>(this);
    const auto confirm = [this] { finishWithData({{"confirm", true}}); };
    putButton("hw_confirm_submit", confirm).at(kMiddleX, middleY() - 355).named("confirm").in(frame);
    putParagraph(intent["message"].asString(), 48, 900).at(kMiddleX, middleY() + 60).in(frame);
}

}  // namespace qm
