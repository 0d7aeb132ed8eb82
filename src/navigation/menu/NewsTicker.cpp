/*
 * Scrolls news items one after another through a clipped strip, driven by two timers. One looks
 * every 15 seconds whether a new request is due; the other tries ten times a second to start the
 * next item, which works once the previous one has cleared the right side. The id and position
 * kept in the player's session decide which item comes next, so a new ticker can continue where
 * another called rememberPosition. A tap on an item with a target opens a panel, joins a group or
 * leads outside.
 */
#include "navigation/menu/NewsTicker.h"

#include "mall/MallPanel.h"
#include "navigation/home/OutsideTargets.h"
#include "rewards/task/DailyTaskPanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/containers/VClipToBoundsNode.h"

namespace qm {
namespace {

constexpr float kUsualSpeed = 300;  // units a second
constexpr float kGap = 50;

void requestRolling() {
    // The cached news itself carries the time of the next request, so the data sets the pace and
    // the timer merely checks it.
    if (Player::me()->getData("rolling")["next_request_time"].asInt64() > Client::serverTime()) return;
    Player::me()->preload({{"type", "rolling"}}, {}, nullptr, true);
}

void performNewsTarget(const std::string& target, const Json& data) {
    if (target == "open_mall") {
        openPanel<MallPanel>({{"from", "rolling"}});
    } else if (target == "open_task") {
        openPanel<DailyTaskPanel>({{"from", "rolling"}, {"loaddata", 1}});
    } else if (target != "subscribe") {
        openOutsideTarget(target, data);
    } else if (Client::currentUserId() > 0) {
        // With no user id above 0, a tap on a "subscribe" item does nothing.
        subscribeToGroup("add_group", data["group_name"].asString());
    }
}

RefPtr<Node> makeText(const std::string& content) {
    if (auto text = VHtml::create(content, kScreenWidth, true); !text->hasError()) return text;
    return putLabel(content, 42).node();
}

}  // namespace

NewsTicker::NewsTicker() {
    setSize({1600, 100});
    setAnchor(anchor::kCenter);
    setVisible(false);
    putSprite("m_rolling_bg.png").centeredIn(this);
    strip_ =
        put(VClipToBoundsNode::create()).sized(1120, 100).anchored(anchor::kCenter).named("clip_node").centeredIn(this);

    requestRolling();
    schedule("check_update", 15, [] { requestRolling(); });
    schedule("check", 0.1f, [this] { showNextNews(); });
}

void NewsTicker::showNextNews() {
    if (itemIsEntering_) return;
    auto* player = Player::me();
    const Json& rolling = player->getData("rolling");
    const std::int64_t lastId = player->getSession("rolling_last_show_id").asInt64();
    const float lastPosition = player->getSession("rolling_last_show_pos").asFloat();

    const auto news = rolling["news"].elements();
    // Takes the first match, so the list has to arrive in ascending id order. With last id 7 and
    // position 400, item 7 is picked again and resumed; with position 0 the search goes on to the
    // next higher id.
    const auto next = std::ranges::find_if(news, [=](const Json& item) {
        const std::int64_t id = item["id"].asInt64();
        return id > lastId || (id == lastId && lastPosition > 0);
    });
    if (next == news.end()) return;

    // An item whose time has not come also holds back those behind it, since the search stops at
    // it on each check.
    if ((*next)["begin_time"].asInt64() <= Client::serverTime()) {
        const std::int64_t id = (*next)["id"].asInt64();
        const float speed = rolling["speed"].asFloat();
        player->setSession("rolling_last_show_id", id);
        scroll(*next, speed > 0 ? speed : kUsualSpeed, id == lastId ? lastPosition : 0);
    }
    // The mark is spent after one use. Left above 0, it would match the same id again and repeat
    // the item.
    player->setSession("rolling_last_show_pos", 0);
}

void NewsTicker::scroll(const Json& item, float speed, float resumeAt) {
    itemIsEntering_ = true;
    setVisible(true);

    const auto text = makeText(item["content"].asString());
    const float whollyIn = strip_->width() - kGap;
    // Positions are right edges. A 400-wide text starts at 1070 + 400 + 50 = 1520, its left edge
    // just outside the 1120-wide strip. At speed 300 it needs 1.5 seconds to reach 1070, where the
    // next item may enter 50 behind it. A text resumed at 600 hands over at once.
    const float start = resumeAt > 0 ? resumeAt : whollyIn + text->width() + kGap;
    const float handOver = std::min(start, whollyIn);
    put(text).anchored(anchor::kRight).at(start, 50).named("news").in(strip_);
    text->runAction(sequence(moveTo((start - handOver) / speed, {handOver, 50}),
                             call([this] { itemIsEntering_ = false; }), moveTo(handOver / speed, {0, 50}),
                             call([this] { hideOnceEmpty(); }), removeSelf()));

    if (const std::string target = item["target"].asString(); !target.empty()) {
        onTap(text, [target, data = item["target_data"]] { performNewsTarget(target, data); });
    }
}

void NewsTicker::hideOnceEmpty() {
    // The wait lets the finished text remove itself and gives a following item time to enter, so
    // the bar does not flicker between items.
    runAction(after(1, [this] { setVisible(!strip_->children().empty()); }));
}

void NewsTicker::rememberPosition() {
    // A screen that came and went before its ticker resumed leaves the mark for the next one.
    if (!isVisible()) return;
    // The last child is the newest text, the one whose id the session holds; its x is its right
    // edge, as scroll expects for a resume.
    const auto& shown = strip_->children();
    Player::me()->setSession("rolling_last_show_pos", shown.empty() ? 0 : static_cast<int>(shown.back()->x()));
}

}  // namespace qm
