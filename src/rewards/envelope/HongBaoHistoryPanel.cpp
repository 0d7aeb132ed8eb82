/*
 * Shows the record of envelopes and withdrawals that Player holds. willLoad requests it and lets
 * the panel go on only when there is a history to show; willEnter then draws the totals from the
 * wallet's data and the list from the history. The pieces of the list are laid out from the
 * screen's height, so they have to be changed together.
 */
#include "rewards/envelope/HongBaoHistoryPanel.h"

#include "rewards/envelope/EnvelopeParts.h"
#include "services/screen/ScreenKit.h"
#include "ui/containers/VTiledBackground.h"

namespace qm {
namespace {

constexpr Color kWithdrawnGreen{80, 156, 47};

RefPtr<Node> makeHistoryRow(const Json& record, int /*index*/) {
    const std::string moment = record["create_time"].asString();  // "2026-03-02 10:00:00"
    // Only the type "draw" is green; every other record counts as money received and is red.
    const Color color = record["type"] == "draw" ? kWithdrawnGreen : kMoneyRed;

    auto row = Node::create({1830, 120});
    putSprite("h_item_bg.png").centeredIn(row);
    putLabel(moment.substr(0, 10), 36, kWalletInk).at(210, 60).in(row);
    // The time starts at index 11, behind the date and a space: "10:00:00" in the example. The
    // size is checked first because substr throws when it starts beyond the end of a string.
    putLabel(moment.size() > 11 ? moment.substr(11, 8) : "", 36, kWalletFaintInk).at(410, 60).in(row);
    putLabel(record["extra"].asString(), 38, color).anchored(anchor::kRight).at(1275, 60).in(row);
    // The amount ends where its unit begins, at x = 1700, so amounts of any length line up.
    putLabel(formatMoney(record["money"].asDouble()), 48, color).anchored(anchor::kRight).at(1700, 60).in(row);
    putLabel("元", 28, color).anchored(anchor::kLeft).at(1700, 52).in(row);
    return row;
}

void addHistoryList(Node* container) {
    const float height = screenHeight();
    const float top = height - 360;
    // At a height of 1080, top is 720 and this middle part, 560 high, covers 130 to 690. The edge
    // pieces start at 723 and 97 and close the 33 left at either end.
    put(VTiledBackground::create(0, height - 520, "h_area_bg_middle.png")).at(kMiddleX, (top + 100) / 2).in(container);
    putSprite("h_area_bg_top.png").anchored(anchor::kTop).at(kMiddleX, top + 3).in(container);
    // The same top edge, flipped about its anchor, serves as the bottom edge.
    putSprite("h_area_bg_top.png").anchored(anchor::kTop).at(kMiddleX, 97).scaled(1, -1).in(container);
    // At a height of 1080 the list covers 100 to 720, which is 3 inside the frame at both ends.
    putRecordList(Player::me()->getPocketHistory(), {kScreenWidth, height - 460}, makeHistoryRow)
        .at(kMiddleX, (height - 260) / 2)
        .in(container);
    addPlate(container, "只保存30条红包记录", 50);
}

}  // namespace

void HongBaoHistoryPanel::willLoad() {
    addDependTexture("hongbao.plist", "hongbao.png");
    setBackground(kDimmed);
    setLoading(LoadingPanel::create(false, false, false));
    // The task is judged by whether Player has a history now, not by the reply's own flag.
    const auto onRead = [done = pendingTask(this)](bool, const std::string&) {
        done(!Player::me()->getPocketHistory().isNull(), "网络连接失败，请检查后重试");
    };
    Player::me()->preload({{"type", "pocket_history"}}, onRead, this, true);
}

void HongBaoHistoryPanel::willEnter() {
    logPageView("/Quillmoor/pocket_history.shtml");
    auto* container = putVeil(kWalletPaper).named("container").in(root);
    addBackdropDecoration(container);
    addProfileHeader(container);
    const Json& pocket = Player::me()->getPocketInfo();
    addHeadline(container, {"抢到", std::to_string(pocket["total_opens"].asInt()), "个红包，共",
                            formatMoney(pocket["total_money"].asDouble()), "元"});
    addHistoryList(container);
    putBackButton(this, "g_gray_back").at(1830, screenHeight() - 80).in(container);
    popIn(container);
}

}  // namespace qm
