/*
 * Decides by the network whether to ask. The Wi-Fi test comes before any node is built, so there
 * the panel starts the download and finishes without a box; elsewhere the same lambda waits behind
 * the confirm button.
 */
#include "navigation/stages/chapters/CategoryNoWifiFrag.h"

#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void CategoryNoWifiFrag::willEnter() {
    const auto download = [this] {
        Player::me()->downloadCategory(categoryId());
        finish();
    };
    if (PlatformUtils::isOnWifi()) return download();

    auto* box = addDialog<SmallTitleBox>(this);
    putSprite("g_title_info.png").at(kMiddleX, middleY() + 360).z(5).in(box);
    addText(box, "你现在使用的是运营商网络，继续下载可能会被运用商收取流量费用，确定继续下载吗？", 1000, 90, "center");
    putTextButton("停止下载", "bm", [this] { finish(); }).at(730, middleY() - 360).in(box);
    putTextButton("继续下载", "bm", download).at(1190, middleY() - 360).in(box);
}

}  // namespace qm
