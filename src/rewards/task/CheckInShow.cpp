/*
 * Plays the check-in celebration as separate action sequences that share no state and keep in step
 * only through their delays, all counted from the same `wait`. The stamp lands first, the gem
 * flies off, the menu's numbers and the progress move at about the time it arrives, and the
 * envelope swaps last. The nodes are found by the names the panel gave them, so the frame must be
 * fully built beforehand.
 */
#include "rewards/task/CheckInShow.h"

#include "framework/TextureManager.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "rewards/task/DailyTask.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kGemArrives = 1.8f;

void explodeBehind(Node* node) {
    putBurst("explode.plist", {.particles = 600, .speed = 600}).scaled(0.5f).z(-1).centeredIn(node);
}

// Falls from ten times its size to 0.9, bursts at `wait` + 0.2 seconds and settles at 1.
void dropStamp(Node* stamp, float wait) {
    if (!stamp) return;
    stamp->setScale(10);
    stamp->setOpacity(0);
    stamp->runAction(sequence(
        delay(wait),
        parallel(fadeIn(0.2f), sequence(scaleTo(0.2f, 0.9f), callWithTarget(explodeBehind), scaleTo(0.2f, 1)))));
}

void flyGem(Node* root, const Node* rewardGem, float wait) {
    auto* gem = rewardGem ? putSprite("g_gem.png").at(rewardGem->position()).scaled(0.9f).hidden().in(root) : nullptr;
    if (!gem) return;
    const auto addTail = [gem] { putTail().at(gem->width() / 2, 0).in(gem); };
    const auto explode = [root, gem] {
        putBurst("explode.plist", {.particles = 300, .speed = 300}).at(gem->position()).scaled(0.5f).z(1).in(root);
    };
    gem->runAction(sequence(delay(wait + 0.3f), show(), hopAway(), after(0.6f, addTail), delay(0.25f),
                            parallel(scaleTo(0.2f, 0.6f), moveTo(0.2f, {1065, screenHeight() - 50})), call(explode),
                            fadeOut(0.5f), removeSelf()));
}

// The label carries the award as one of its actions: 1.8 seconds after `wait` the menu is told of
// the gems, then released from its hold. If the order of the two events changed, the menu would be
// released before it heard of the award.
void announceGems(Node* root, int gems, float wait) {
    const auto award = [gems] {
        VEventDispatcher::getInstance()->dispatchEvent("menu_award", {{"gems", gems}});
        VEventDispatcher::getInstance()->dispatchEvent("menu_unlock_change", "");
    };
    putBitmapText("ts_gfont", format("+%d", gems))
        .at(1185, screenHeight() - 80)
        .scaled(0)
        .running(sequence(after(wait + kGemArrives, award), scaleTo(0.2f, 1),
                          parallel(fadeOut(1.5f), moveBy(1.5f, {0, 100})), removeSelf()))
        .in(root);
}

void growProgress(Node* frame, const Json& before, float wait) {
    constexpr int kSteps = 10;
    auto* bar = frame->find<ProgressTimer>("progress");
    auto* count = frame->find<VBitmapLabel>("check_ins");
    if (!bar || !count) return;

    // The panel has already set the bar to its new value, so the end is read from the bar before
    // it is wound back. Going from 2 to 3 of 7, it runs from about 28.57 to 42 in ten steps of
    // about 1.34, over 0.6 seconds.
    const float to = bar->getPercentage();
    const float from = Player::me()->getTask()["target_shares"].asInt() < 1 ? 0 : checkInPercent(before);
    const auto step = after(0.06f, [bar, by = (to - from) / kSteps] { bar->setPercentage(bar->getPercentage() + by); });
    bar->setPercentage(from);
    // The last call sets the exact end value, so that rounding errors of the ten additions don't
    // stay on the bar.
    bar->runAction(
        sequence(delay(wait + kGemArrives), repeat(step, kSteps), call([bar, to] { bar->setPercentage(to); })));

    // The new text has to be saved before the old count is written over it.
    const auto showNew = [count, text = count->getText()] { count->setText(text); };
    count->setText(std::to_string(before["last_shares"].asInt()));
    count->runAction(sequence(delay(wait + 1.9f), scaleTo(0.2f, 1.2f), call(showNew), scaleTo(0.2f, 1)));
}

// A shut envelope covers the real one and grows to 1.1 by `wait` + 2.2 seconds. At that moment the
// real one appears at the same place and size, so the two look like one envelope opening. It then
// shrinks to 0.8, the scale the panel gave it, and the envelope panel opens.
void unlockEnvelope(Node* frame, float wait) {
    auto* envelope = frame->child("hongbao");
    putShutEnvelope()
        .at(envelope->position())
        .running(sequence(delay(wait + 2), scaleTo(0.2f, 1.1f), removeSelf()))
        .in(frame);
    envelope->setVisible(false);
    envelope->setScale(1.1f);
    envelope->runAction(sequence(delay(wait + 2.2f), show(), callWithTarget(explodeBehind), scaleTo(0.2f, 0.8f),
                                 after(0.1f, openTaskEnvelope)));
}

}  // namespace

void playCheckInShow(VPanel* panel, Node* frame, const Json& before, float wait, bool menuHoldsGems) {
    const Json& record = Player::me()->getTask();
    dropStamp(frame->child("stamp"), wait);
    if (menuHoldsGems) {
        flyGem(panel->root, frame->child("reward_gem"), wait);
        announceGems(panel->root, record["task"]["gems"].asInt(), wait);
    }
    growProgress(frame, before, wait);
    if (record["pockets"].asInt() > 0) {
        TextureManager::getInstance()->addFramesWithFile("hongbao.plist", "hongbao.png", {}, panel);
        unlockEnvelope(frame, wait);
    }
}

Placement<Sprite> putShutEnvelope() {
    return putSprite("ts_hongbao_disabled.png").scaled(0.8f).with([](Sprite& envelope) {
        putSprite("m_bubble.png").centeredIn(&envelope);
    });
}

void openTaskEnvelope() {
    openPanel<QiangHongBaoPanel>({{"type", "task"}});
}

}  // namespace qm
