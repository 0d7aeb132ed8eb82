/*
 * Lists the received thumb-ups and lets the pupil return them. The logs are loaded before the
 * panel enters, and the content is then drawn from the Player's data. Drawing a list also records
 * its newest entry as seen, which is what the reminder on the board is judged by. Returning a
 * thumb-up goes through the shared sending code and then informs the Player.
 */
#include "community/board/ThumbUpLogPanel.h"

#include <algorithm>

#include "community/board/BoardParts.h"
#include "community/board/ThumbUps.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Stores the newest log's own time instead of the current time, so a thumb-up that arrives after
// loading with a later time still counts as new. Without a usable time the former mark stays.
void markSeen(const Json& logs) {
    int newest = 0;
    for (const Json& log : logs.elements()) newest = std::max(newest, log["news_timestamp"].asInt());
    if (newest == 0) return;
    Player::me()->setProcess("thumbup_last_view", newest);
    // Sent after the new time is stored, so that a listener reading it gets the new value.
    VMessage::getInstance()->dispatchOnce("thumbup_last_viewed");
}

void addSentence(Node* row, const Json& log) {
    float x = 300;
    const auto append = [&](const std::string& text, Color color) {
        // Each piece starts where the one before ended, so the sentence fits a nickname of any
        // width.
        x += putLabel(text, 40, color).anchored(anchor::kLeft).at(x, 60).in(row)->width();
    };
    append(format("%s  收到", log["time_str"].asString()), kBoardBrown);
    append(log["nickname"].asString(), {249, 98, 82});
    append("的赞", kBoardBrown);
}

}  // namespace

void ThumbUpLogPanel::willLoad() {
    addDependSheet("board");
    // A return needs the sheet again, but neither a second tracking event nor a new request.
    if (isReturning()) return;
    trackEvent("thumbup_log");
    setLoading(LoadingPanel::create(false, true, true));
    preloadBeforeEnter(this, {{"type", "thumbup_logs"}});
}

void ThumbUpLogPanel::willEnter() {
    auto* box = addDialog<TitleBox>(this, "收到的赞");
    putSprite("cp_thumb_remind.png").at(1520, middleY() - 390).in(box);
    reloadContent();
}

void ThumbUpLogPanel::willExit() {
    if (const auto* list = root->find<VuiScrollView>("scroll")) setInstanceData("last_scroll", list->getScrollTop());
}

void ThumbUpLogPanel::reloadContent() {
    auto* box = root->child("box");
    const Json logs = Player::me()->getData("thumbup_logs");
    // Without logs there is no "scroll" node, so willExit stores no position, and nothing is
    // marked as seen.
    if (logs.elements().empty()) {
        putSprite("cp_thumbup_empty_tip.png").at(kMiddleX, middleY() + 10).named("empty").in(box);
        return;
    }

    const auto rows = VLinearLayout::create();
    for (const Json& log : logs.elements()) rows->addChild(makeRow(log));
    auto* list = putScrollColumn(rows, {1660, 735})
                     .anchored(anchor::kCenter)
                     .at(kMiddleX, middleY() + 25)
                     .named("scroll")
                     .in(box);
    list->setBounceEnabled(true);
    list->jumpToVertical(instanceData["last_scroll"].asFloat());
    markSeen(logs);
}

RefPtr<Node> ThumbUpLogPanel::makeRow(const Json& log) {
    const int senderId = log["from_user_id"].asInt();
    const int logId = log["log_id"].asInt();
    // The name comes from the log and the tag from the sender, so several rows may share a tag.
    const auto row = putGroup({1630, 120}).tagged(senderId).named(format("log_%d", logId)).node();
    putSprite("cp_tbg.png").centeredIn(row);
    addRowPortrait(row, log, {100, 60}, {200, 60});
    addSentence(row, log);
    // A log already answered shows the given mark, which cannot be tapped.
    putThumbUp(log["replyed"].asInt() > 0, [this, senderId, logId] { returnThumbUp(senderId, logId); })
        .at(1530, 60)
        .in(row);
    return row;
}

void ThumbUpLogPanel::returnThumbUp(int senderId, int logId) {
    sendThumbUp(this,
                {{"type", "thumbup"}, {"user_id", senderId}, {"reply_id", logId}, {"scene", int{kThumbUpInReturn}}},
                [senderId] { Player::me()->replyedThumbUp(senderId); });
}

}  // namespace qm
