#include "rewards/bottle/ExpBottlePanel.h"

#include "engine/render/Animate.h"
#include "engine/render/SpriteFrameCache.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

constexpr float kCheckInterval = 1.2f;
constexpr float kDropsArrive = 3.5f;
constexpr float kOverTheMenu = 2;  // a global z
constexpr Vec2 kFillOffset{-4, 5};

struct Drop {
    float wait;
    float scale;
    Vec2 rise;
    Vec2 fall;
    int z;
};

constexpr Drop kDrops[] = {
    {0.2f, 0.7f, {-280, 450}, {-420, -585}, 2},
    {0.1f, 0.8f, {-260, 510}, {-390, -615}, 2},
    {0.05f, 1, {-240, 530}, {-360, -625}, 2},
    {0.15f, 0.9f, {-220, 470}, {-330, -595}, 1},
};

struct Trail {
    float wait;
    float startsLeftBy;
    Vec2 end;  // y from the top of the screen
};

constexpr Trail kTrails[] = {
    {3.5f, 550, {-1170, -170}}, {3.4f, 520, {-1350, -170}}, {3.3f, 530, {-1190, -170}}, {3.2f, 540, {-1200, -130}}};

float readPercentage() {
    return std::clamp(Player::me()->getExpBottle()["exp_rate"].asFloat() * 100, 0.f, 100.f);
}

std::string fillFrame(int level) {
    return format("eb_percent%d.png", level);
}

Vec2 fromTop(Vec2 point) {
    return point + Vec2{0, screenHeight()};
}

template <class T>
Placement<T> overTheMenu(Placement<T> placement) {
    return placement.with([](Node& node) { node.setGlobalZ(kOverTheMenu); });
}

ActionPtr wobble() {
    return forever(
        sequence(rotateTo(0.05f, 20), rotateTo(0.05f, -20), rotateTo(0.05f, 20), rotateTo(0.05f, 0), delay(1)));
}

ActionPtr shudder() {
    return repeat(sequence(scaleTo(0.05f, 1.2f), scaleTo(0.05f, 1)), 10);
}

ActionPtr flight(const Drop& drop) {
    return sequence(delay(drop.wait), scaleTo(0, drop.scale), arcBy(0.4f, drop.rise), arcBy(0.6f, drop.fall), hopAway(),
                    delay(1.4f), moveTo(0.4f, fromTop({-1350, -80})), removeSelf());
}

}  // namespace

int bottleFillLevel(float percentage) {
    if (percentage <= 0) return 0;
    return percentage >= 100 ? 100 : std::min(90, static_cast<int>(percentage / 10) * 10 + 10);
}

ExpBottlePanel::ExpBottlePanel() : percentage_(readPercentage()) {
    const auto base =
        putButton("eb_bottom.png", "eb_bottom.png", "", [this] { collect(); }).named("bottleBottom").node();
    setSize(base->size());
    setAnchor(anchor::kCenter);
    putSprite("eb_light_bottom.png").scaled(1.2f).visible(isFull()).named("lightBottom").centeredIn(this);
    putSprite("eb_light_top.png").visible(isFull()).named("lightTop").centeredIn(this);
    put(base).centeredIn(this);
    addFill();
    addGlass();
    addTwinkles();
    schedule("check", kCheckInterval, [this] { setPercentage(); });
}

void ExpBottlePanel::forEach(std::initializer_list<const char*> names, const std::function<void(Node&)>& change) {
    for (const char* name : names) {
        if (auto* node = find(name)) change(*node);
    }
}

void ExpBottlePanel::addFill() {
    SpriteFrames rising;
    for (int level = 10; level == 10 || static_cast<float>(level - 10) < percentage_; level += 10) {
        if (auto* frame = SpriteFrameCache::getInstance()->getFrame(fillFrame(level))) rising.push_back(frame);
    }
    putSprite(fillFrame(10))
        .at(center() + kFillOffset)
        .running(sequence(animate(rising, 0.05f), delay(1.2f), removeSelf()))
        .in(this);
    putSprite(fillFrame(10)).at(center() + kFillOffset).hidden().named("fill").in(this);
}

void ExpBottlePanel::addGlass() {
    auto* glass =
        putGroup({300, 300}).anchored(anchor::kCenter).at(center() + Vec2{-4, 23}).named("bottleNode").in(this);
    put(ParticleSystem::create("eb_bubble.plist")).at(center() + Vec2{50, -30}).named("bubble").in(glass);
    putSprite("eb_bottle.png").at(135, 135).named("bottleTop").in(glass);
    putSprite("eb_cap.png").at(152, 220).named("bottleCap").in(glass);
    showBubbles();
}

void ExpBottlePanel::addTwinkles() {
    put(AStarFlash::create(1, 2, 3)).at(150, 150).hidden().named("starFlash").in(this);
    put(AStarFlash::create(2, 3, 2)).at(0, 50).hidden().named("starFlash1").in(this);
    put(AStarFlash::create(3, 2, 2)).at(140, 10).hidden().named("starFlash2").in(this);
}

void ExpBottlePanel::showBubbles() {
    auto* bubbles = find<ParticleSystem>("bubble");
    if (!bubbles) return;
    bubbles->setVisible(percentage_ > 0);
    bubbles->setLife(isFull() ? 1.6f : percentage_ >= 95 ? 0.7f : 0.05f);
}

void ExpBottlePanel::showFill() {
    percentage_ = readPercentage();
    showBubbles();
    if (auto* fill = child<Sprite>("fill")) {
        const int level = bottleFillLevel(percentage_);
        fill->setVisible(level > 0 && fill->setFrameName(fillFrame(level)));
    }
}

void ExpBottlePanel::setPercentage() {
    showFill();
    if (!isFull()) return;
    if (std::exchange(fullEffectsPending_, false)) startFullEffects();
    if (soundOn_) AudioManager::getInstance()->playEffect("exp_bottle_full.mp3");
}

void ExpBottlePanel::startFullEffects() {
    forEach({"starFlash", "starFlash1", "starFlash2", "lightTop", "lightBottom"},
            [](Node& node) { node.setVisible(true); });
    forEach({"lightTop"}, [](Node& light) { light.runAction(forever(rotateBy(30, 360))); });
    forEach({"lightBottom"}, [](Node& light) { light.runAction(forever(rotateBy(30, -360))); });
    forEach({"fill", "bottleNode", "bottleBottom"}, [](Node& node) { node.runAction(wobble()); });
}

void ExpBottlePanel::setStatus() {
    forEach({"fill", "bottleNode", "bottleBottom", "lightTop", "lightBottom"}, [](Node& node) {
        node.stopAllActions();
        node.setRotation(0);
    });
    forEach({"starFlash", "starFlash1", "starFlash2", "lightTop", "lightBottom"},
            [](Node& node) { node.setVisible(false); });
    showFill();
}

void ExpBottlePanel::collect() {
    if (percentage_ <= 0) return;
    trackEvent("exp_bottle");
    award();
    setStatus();
    forEach({"bottleTop", "bottleBottom"}, [](Node& node) { node.runAction(shudder()); });
}

void ExpBottlePanel::award() {
    logPageView("/Quillmoor/exp_bottle.shtml");
    const int exps = Player::me()->pickExpBottle()["experiences"].asInt();
    fullEffectsPending_ = true;
    AudioManager::getInstance()->stopAllEffects();
    AudioManager::getInstance()->playEffect("exp_bottle.mp3");

    for (const char* variant : {"", "1", "2", "3", "4"})
        putBurst(format("eb_bubble_explore%s.plist", variant)).at(center() + Vec2{0, 125}).in(this);
    putBurst("eb_cap_explore.plist").at(center() + Vec2{0, 100}).in(this);
    forEach({"bottleCap"}, [](Node& cap) { cap.runAction(sequence(hide(), delay(2.5f), show())); });
    awardExps(exps);
}

void ExpBottlePanel::awardExps(int exps) {
    overTheMenu(putBurst("eb_exp_explore.plist")).at(center() + Vec2{0, 125}).scaled(0.5f).in(this);
    VEventDispatcher::getInstance()->dispatchEvent("menu_unlock_change", "");

    for (const Drop& drop : kDrops)
        overTheMenu(putSprite("eb_exp.png"))
            .at(center() + Vec2{0, 100})
            .scaled(0)
            .z(drop.z)
            .running(flight(drop))
            .in(this);
    for (const Trail& trail : kTrails) {
        runAction(after(trail.wait, [this, &trail] {
            overTheMenu(putTail())
                .at(center() - Vec2{trail.startsLeftBy, 50})
                .z(1)
                .running(sequence(moveTo(0.4f, fromTop(trail.end)), scaleTo(0, 0)))
                .in(this);
        }));
    }
    runAction(after(kDropsArrive, [this, exps] {
        overTheMenu(putBurst("explode.plist", {.particles = 300, .speed = 300, .life = 0.3f}))
            .at(fromTop({-1350, -70}))
            .scaled(0.5f)
            .z(1)
            .in(this);
        VEventDispatcher::getInstance()->dispatchEvent("menu_award", {{"exps", exps}});
        VEventDispatcher::getInstance()->dispatchEvent("menu_unlock_change", "");
    }));
}

}  // namespace qm
