/*
 * Stages the clan announcements as timed animations on one layer, content_. init stores the clans
 * and asks for the font frames; their arrival calls play(), which checks the types and picks one
 * of three scenes. Each scene starts its actions together and staggers them with delays, then
 * schedules its own hide(). The delays, reveal times and closing times of a scene are tuned to
 * each other, so a change to one has to be carried through the rest.
 */
#include "community/effects/UpgradeClanEffect.h"

#include "framework/TextureManager.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

// The light lies at z 1.
constexpr int kTribeZ = 2;
constexpr int kWordsZ = 3;
constexpr int kSparksZ = 4;

Vec2 fromMiddle(float x, float y) {
    return screenCenter() + Vec2{x, y};
}

Vec2 tribePlace() {
    return fromMiddle(0, 40);
}

bool hasEmblem(int type) {
    return type >= 1 && type <= 5;
}

// Starts the emblem at its resting place; a scene that flies it in overrides this with a later
// `at`.
Placement<Sprite> putEmblem(const char* pattern, int type) {
    return putPicture(format(pattern, type)).at(tribePlace()).z(kTribeZ);
}

Placement<VBitmapLabel> putClanName(int fontType, const std::string& name) {
    return putBitmapText(format("clan%d_font", fontType), name).z(kWordsZ);
}

// The node is invisible at scale 0 until its turn. A null node is let through, so a picture that
// could not be placed costs only itself.
void appearAfter(float wait, Node* node) {
    if (!node) return;
    node->setScale(0);
    node->runAction(sequence(delay(wait), scaleTo(0.2f, 1)));
}

void addStars(Node* parent) {
    constexpr std::pair<int, Vec2> kStars[] = {{1, {-100, 400}}, {1, {-200, 300}}, {2, {200, 350}},
                                               {1, {100, 50}},   {2, {-150, 100}}, {1, {-200, -100}}};
    for (const auto& [frameSet, offset] : kStars) {
        put(AStarFlash::create(frameSet)).at(screenCenter() + offset).scaled(1.5f).z(kSparksZ).in(parent);
    }
}

void dropRibbons(Node* parent) {
    for (const char* file : {"ribbon_explode.plist", "ribbon_explode1.plist"}) {
        // The burst starts 50 above the top edge, so the ribbons fall into view.
        auto* ribbons = putBurst(file).at(kMiddleX, screenHeight() + 50).z(kSparksZ).in(parent);
        if (!ribbons) continue;
        ribbons->settings().angle = {-90, 70};
    }
}

}  // namespace

UpgradeClanEffect::~UpgradeClanEffect() {
    // Gives up the frames under the same target that init registered. existingInstance() can be
    // null, in which case there is nothing to release.
    if (auto* textures = TextureManager::existingInstance()) textures->removeFrameByTarget(this);
}

bool UpgradeClanEffect::init(ClanEffectKind kind, const Json& oldClan, const Json& newClan) {
    kind_ = kind;
    oldClan_ = oldClan;
    newClan_ = newClan;
    // Has to exist before the frames are requested, since play() draws into it.
    content_ = put(Layer::create()).in(this);
    TextureManager::getInstance()->addFramesWithFile(
        "clan_font.plist", "clan_font.png", [this] { play(); }, this);
    return true;
}

void UpgradeClanEffect::play() {
    // From here on hide() takes effect, even if the types turn out to be unplayable.
    played_ = true;
    const int fromType = oldClan_["type"].asInt();
    const int toType = newClan_["type"].asInt();
    const std::string name = newClan_["name"].asString();
    // Ends through the base class, as there is no content to shrink. The short delay keeps the
    // removal out of the loader's callback, which may be what is running play().
    if (!isPlayable(fromType, toType)) return scheduleOnce("remove", 0.01f, [this] { MessageEffect::hide(); });

    if (kind_ == ClanEffectKind::Join) return join(toType, name);
    if (kind_ == ClanEffectKind::Promote) return levelUp(fromType, toType, name);
    levelDown(fromType, toType, name);
}

// A pupil who joins may come from no clan, so a type below 1 is accepted there: 0 to 3 plays, 7 to
// 3 does not. The other kinds show both emblems and need both types within 1 to 5.
bool UpgradeClanEffect::isPlayable(int fromType, int toType) const {
    switch (kind_) {
        case ClanEffectKind::Join: return hasEmblem(toType) && (fromType < 1 || hasEmblem(fromType));
        case ClanEffectKind::Promote:
        case ClanEffectKind::Demote:
        case ClanEffectKind::Leave: return hasEmblem(toType) && hasEmblem(fromType);
    }
    return false;
}

void UpgradeClanEffect::join(int type, const std::string& name) {
    initLight(true);
    putEmblem("ucp_tribe%d.png", type).in(content_);
    putClanName(type, name).at(fromMiddle(0, -140)).in(content_);
    putPicture("ucp_banner_join.png").at(fromMiddle(0, 300)).z(kWordsZ).in(content_);
    addStars(content_);
    addTip(format("你已加入%s部落", name), 1.2f);
    bounceIn(content_);

    scheduleOnce("tribeExplode", 0.2f,
                 [this] { putBurst("clover_notice_explore.plist").at(fromMiddle(0, 300)).z(kSparksZ).in(content_); });
    scheduleOnce("tribeIn", 3, [this] { dropRibbons(content_); });
    // If a tap has hidden the effect already, this call is ignored through shrinkAway.
    scheduleOnce("hideUpgradeClan1", 5.5f, [this] { hide(); });
}

// The old emblem takes 0.6 s to arrive, as the fade outlasts the 0.4 s move, and rests for 1 s.
// That adds up to kReveal, when it swells and fades while the new one grows above it, then drops
// into its place by 2.3 s.
void UpgradeClanEffect::levelUp(int fromType, int toType, const std::string& name) {
    constexpr float kReveal = 1.6f;
    putEmblem("ucp_tribe%d.png", toType)
        .at(fromMiddle(0, 150))
        .scaled(0)
        .named("toLevel")
        .running(sequence(delay(kReveal), scaleTo(0.2f, 1), ease(Ease::BounceOut, moveTo(0.5f, tribePlace()))))
        .in(content_);
    putEmblem("ucp_tribe%d.png", fromType)
        .at(kMiddleX, -200)
        .opacity(0)
        .named("fromLevel")
        .running(sequence(parallel(moveTo(0.4f, tribePlace()), fadeIn(0.6f)), delay(1),
                          parallel(scaleTo(0.2f, 3), fadeOut(0.2f))))
        .in(content_);
    // The trail moves and emits for 0.4 s, the same time as the old emblem's flight.
    putBurst("upgrade_tail.plist")
        .at(kMiddleX, -400)
        .scaled(1.2f)
        .with([](ParticleSystem& trail) { trail.setDuration(0.4f); })
        .running(moveTo(0.4f, fromMiddle(0, -160)))
        .in(content_);
    addNameBanner("ucp_banner_success.png", toType, name, kReveal);
    addTip(format("恭喜你进阶至%s", name), kReveal);

    scheduleOnce("levelUpRing", kReveal, [this] { explodeAroundTribe(); });
    scheduleOnce("hideUpgradeClan2", 4.3f, [this] { hide(); });
}

// The light comes only with the reveal, unlike in join(), where it is there from the start.
void UpgradeClanEffect::explodeAroundTribe() {
    initLight(true);
    putFrameFlash("ep_explode_%d.png", 1, 5, 0.14f).at(tribePlace()).scaled(5).z(kSparksZ).in(content_);
    putBurst("e_enhance_explode.plist").at(tribePlace()).scaled(2).z(kSparksZ).in(content_);
    putBurst("explode.plist").at(tribePlace()).z(kSparksZ).in(content_);
}

// Serves both Demote and Leave. The old emblem drops in, bounces and rests for 1.3 s, then fades
// until 2.3 s; the new one fades in from 1.2 to 2.2 s in the same place, so the two cross over.
void UpgradeClanEffect::levelDown(int fromType, int toType, const std::string& name) {
    constexpr float kReveal = 1.2f;
    constexpr int kGreyFont = 0;
    putEmblem("ucp_tribe_fail%d.png", toType)
        .opacity(0)
        .named("toLevel")
        .running(sequence(delay(kReveal), fadeIn(1)))
        .in(content_);
    putEmblem("ucp_tribe%d.png", fromType)
        .at(kMiddleX, screenHeight() + 200)
        .named("fromLevel")
        .running(sequence(moveTo(0.2f, tribePlace()), moveTo(0.1f, fromMiddle(0, 160)),
                          ease(Ease::BounceOut, moveTo(0.5f, tribePlace())), delay(0.5f), fadeOut(1)))
        .in(content_);
    // The grey font is chosen by number like the others: 0 gives "clan0_font".
    addNameBanner("ucp_banner_fail.png", kGreyFont, name, kReveal);
    addTip(format(kind_ == ClanEffectKind::Demote ? "你已降阶至%s" : "你已退出%s部落", name), kReveal);

    scheduleOnce("levelDownLight", kReveal, [this] { initLight(false); });
    scheduleOnce("hideUpgradeClan2", 3.8f, [this] { hide(); });
}

void UpgradeClanEffect::addNameBanner(const std::string& banner, int fontType, const std::string& name, float wait) {
    appearAfter(wait, putPicture(banner).at(fromMiddle(0, -140)).z(kWordsZ).named("labelBanner").in(content_));
    appearAfter(wait, putClanName(fontType, name).at(fromMiddle(0, -105)).named("upgradeLabel").in(content_));
}

void UpgradeClanEffect::addTip(const std::string& text, float wait) {
    appearAfter(wait, putPicture("ucp_label_bg.png").at(fromMiddle(0, -400)).z(kWordsZ).named("labelBg").in(content_));
    appearAfter(wait, putBoldLabel(text, 34).at(fromMiddle(0, -400)).z(kWordsZ).named("labelTip").in(content_));
}

}  // namespace qm
