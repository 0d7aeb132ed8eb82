// How a map replays the messages that an exercise left: it first shows the old state, then one change after another.

#include "community/messages/MessageAutoPanel.h"
#include "framework/AnimateQueue.h"
#include "navigation/stages/map/StageItem.h"
#include "navigation/stages/map/StageMap.h"
#include "navigation/stages/map/StageMapView.h"
#include "navigation/stages/map/StageShares.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The tag of a button whose stage was just played. It is open already, so it gets no unlock animation.
constexpr int kPlayedTag = 100;
// In the queue's flags.
constexpr int kAutoMessagesShown = 8;
constexpr float kWalkSeconds = 0.6f;

// Hands over and consumes every waiting payload of that name. False when there was none.
bool takeAll(const std::string& name, const std::function<void(const Json& payload)>& play) {
    return VMessage::getInstance()->addListenerOnce(name, [&](const Json& payload) {
        play(payload);
        return true;
    });
}

const Json& presentStateOf(int stageId) {
    return Player::me()->getStage(stageId)["me"];
}

}  // namespace

void StageMap::showStateBeforeChanges() {
    auto* bus = VMessage::getInstance();
    bus->addListenerOnce("stage_change", [this](const Json& change) {
        if (auto* item = itemOf(change["stage_id"].asInt())) {
            item->resetItem(change["data"]);
            item->setTag(kPlayedTag);
        }
        return false;
    });
    bus->addListenerOnce("stage_unlock", [this](const Json& change) {
        auto* item = itemOf(change["stage_id"].asInt());
        if (item && item->tag() == kPlayedTag) return true;
        if (item) item->resetItem(change["data"]);
        return false;
    });
}

void StageMap::initAnimateQueue() {
    auto* newQueue = put(AnimateQueue::create()).named("queue").in(screen_->root);
    newQueue->callback = [this] { playNextChange(); };
    // A panel that was there before the map gives no willCover, only its willDiscover.
    if (!scene_->isInForground()) newQueue->increaseTask();
    newQueue->start();
}

// A step that opens a panel goes on when that closes; any other holds the queue for a while.
void StageMap::playNextChange() {
    if (playAutoMessages()) return;
    if (takeAll("cate_completed", [](const Json& news) { offerCategoryShare(news["category_id"].asInt()); })) return;
    if (takeAll("clover_get", [](const Json& news) { offerCloverShare(news["stage_id"].asInt()); })) return;

    if (playAwards()) {
        holdQueue("queue_delay1", 1);
    } else if (playMove()) {
        holdQueue("queue_delay2", kWalkSeconds);
    } else if (playUnlocks()) {
        holdQueue("queue_delay3", 0.3f);
    }
}

void StageMap::holdQueue(const std::string& key, float seconds) {
    queue()->increaseTask();
    screen_->root->scheduleOnce(key, seconds, [this] { queue()->decreaseTask(); });
}

bool StageMap::playAutoMessages() {
    if ((queue()->flags & kAutoMessagesShown) || !MessageAutoPanel::hasMessage()) return false;
    queue()->flags |= kAutoMessagesShown;
    openPanel<MessageAutoPanel>();
    return true;
}

bool StageMap::playAwards() {
    return takeAll("stage_change", [this](const Json& change) {
        const int stageId = change["stage_id"].asInt();
        if (auto* item = itemOf(stageId)) {
            item->award(presentStateOf(stageId));
            item->setTag(kPlayedTag);
        }
    });
}

bool StageMap::playMove() {
    return takeAll("cate_move", [this](const Json& move) {
        const int to = move["to_stage"].asInt();
        if (move["category_id"] != categoryId() || !itemOf(to)) return;

        auto* map = view();
        const auto hop = [this] { screen_->root->child("avatar_bg")->runAction(thereAndBack(scaleBy(0.1f, 1.2f))); };
        map->scrollToHorizontal(map->offsetFor(to), kWalkSeconds);
        map->avatar()->runAction(sequence(moveTo(kWalkSeconds, map->avatarPositionOn(to)), call(hop),
                                          after(1.1f, [this, to] { openStage(to, false); })));
    });
}

bool StageMap::playUnlocks() {
    return takeAll("stage_unlock", [this](const Json& change) {
        const int stageId = change["stage_id"].asInt();
        if (auto* item = itemOf(stageId); item && item->tag() != kPlayedTag) item->unlock(presentStateOf(stageId));
    });
}

}  // namespace qm
