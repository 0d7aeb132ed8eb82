/*
 * Shows the amount just won above a scrolling list of today's winners. It requests nothing itself:
 * the result and the board are read from Player, which must hold both before the panel is opened.
 * willLoad only names the textures and the spinner, and willEnter draws from back to front, with
 * the corners and the close button added after the list so that they lie over it.
 */
#include "rewards/envelope/HongBaoResultPanel.h"

#include "rewards/envelope/EnvelopeParts.h"
#include "rewards/envelope/HongBaoInfoPanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/containers/VTiledBackground.h"

namespace qm {
namespace {

RefPtr<Node> makeLuckyRow(const Json& winner, int index) {
    auto row = Node::create({1400, 120});
    putSprite("h_item_bg_1.png").centeredIn(row);
    // The index starts at 0 and the rank at 1.
    putBoldLabel(std::to_string(index + 1), 42, kWalletInk).at(60, 60).in(row);
    putRemoteImage(winner["avatar"].asString(), {90, 90}, "anony.png").at(182, 60).in(row);
    putSprite("h_avatar_frame.png").at(182, 60).in(row);
    // The pupil's own frame goes on the same centre as the plain one and is added later, so it
    // covers that.
    putAvatarFrame(winner["frame"].asString()).at(182, 60).scaled(0.7f).in(row);
    putLabel(winner["nickname"].asString(), 36, kWalletInk).anchored(anchor::kLeft).at(300, 81).in(row);
    putLabel(winner["create_time"].asString(), 28, kWalletFaintInk).anchored(anchor::kLeft).at(300, 30).in(row);
    // Right-aligned up to 1328, with the unit from 1330 on, so the amounts line up whatever their
    // length.
    putBoldLabel(formatMoney(winner["money"].asDouble()), 42, kWalletInk).anchored(anchor::kRight).at(1328, 60).in(row);
    putLabel("元", 28, kWalletInk).anchored(anchor::kLeft).at(1330, 55).in(row);
    return row;
}

void addLuckyList(Node* content) {
    // The upper edge of the list. At a height of 1080 it is 670: the middle part fills 0 to 640,
    // the top piece hangs from 674 over the remaining gap, and the list itself takes 0 to 670.
    const float top = screenHeight() - 410;
    addPlate(content, "今日幸运榜", screenHeight() - 376);
    put(VTiledBackground::create(0, top - 30, "h_area_bg1_middle.png"))
        .anchored(anchor::kBottom)
        .at(kMiddleX, 0)
        .in(content);
    putSprite("h_area_bg1_top.png").anchored(anchor::kTop).at(kMiddleX, top + 4).in(content);
    putRecordList(Player::me()->getPocketBoard(), {1600, top}, makeLuckyRow).at(kMiddleX, top / 2).in(content);
}

}  // namespace

void HongBaoResultPanel::willLoad() {
    setBackground(kDimmed);
    addDependTexture("hongbao.plist", "hongbao.png");
    setLoading(blockingSpinner());
}

void HongBaoResultPanel::willEnter() {
    logPageView("/Quillmoor/pocket_result.shtml");
    auto* content = put(Layer::create()).in(root);
    put(VTiledBackground::create(0, screenHeight(), "h_bg_multi.png")).at(screenCenter()).in(content);
    addBackdropDecoration(content);
    addProfileHeader(content);
    addHeadline(content,
                {"恭喜你抢到", formatMoney(Player::me()->getPocketResult()["money"].asDouble()), "，已存入钱包"});
    addLink(content, "我的钱包 >", kWalletFaintInk, {1568, screenHeight() - 325}, 200,
            [] { openPanel<HongBaoInfoPanel>(); });
    addLuckyList(content);
    addBottomCorners(content, "h_bg_bottom.png");
    putCloseButton(this, "g_gray_close").at(1830, screenHeight() - 80).in(content);
    popIn(content);
}

}  // namespace qm
