/*
 * Binds removal and closing to one confirm button, so the stored pack stays until that is pressed
 * and goes before the panel does.
 */
#include "navigation/stages/chapters/CategoryDeleteFrag.h"

#include "services/screen/ScreenKit.h"

namespace qm {

void CategoryDeleteFrag::willEnter() {
    const auto remove = [this] {
        Player::me()->removeDownload(categoryId());
        finish();
    };
    auto* box = addBox("boxt_icon_del.png", "删除文件");
    addText(box, "确定删除" + highlighted(chapterName()) + "的缓存数据包吗？若删除，将无法离线学习本章节~", 1200, 90,
            "center");
    putTextButton("确定删除", "bm", remove).at(kMiddleX, middleY() - 360).in(box);
}

}  // namespace qm
