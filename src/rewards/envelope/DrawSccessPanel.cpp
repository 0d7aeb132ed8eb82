/*
 * Fills a small title box with the outcome of a withdrawal, taken from the reply in the intent,
 * and offers one button that replaces this notice with the daily tasks.
 */
#include "rewards/envelope/DrawSccessPanel.h"

#include "rewards/task/DailyTaskPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void DrawSccessPanel::willEnter() {
    const auto box = SmallTitleBox::create(false, false, true);
    addDialog(this, box, "提示");

    const Json& reply = intent["data"];
    // Anything but a true "sended" gets the line about waiting up to 24 hours.
    putLabel(reply["sended"].isTrue() ? "您的现金红包已发放，请尽快领取！" : "请耐心等待，24小时内到帐!", 48)
        .at(kMiddleX, middleY() + 172)
        .in(box);
    putLabel(reply["success_message"].asString(), 48).at(kMiddleX, middleY() + 37).in(box);
    putLabel("打卡学习还有额外红包哟", 48).at(kMiddleX, middleY() - 94).in(box);
    putTextButton("立即去打卡", "bm",
                  [] {
                      openPanel<DailyTaskPanel>({{"loaddata", 1}}, START_REPLACE);
                  })
        .at(kMiddleX, middleY() - 355)
        .in(box);
}

}  // namespace qm
