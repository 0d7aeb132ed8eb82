/*
 * Builds the profile bar once and then updates its parts in place. The constructor creates the
 * nodes, many of them under a name, and the update methods find them again by that name. Counters
 * either jump to a value or roll towards it, while experience moves through showExperience, which
 * keeps the bar, badge and level digits together. The level last used for the bar is kept apart
 * from the digits on show, so the two can be updated at different times.
 */
#include "navigation/menu/ProfileBar.h"

#include <climits>

#include "engine/text/CharMapLabel.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ARollTo.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

constexpr Vec2 kAvatarPosition{325, 88};
constexpr int kGrowing = 1;  // the tag of the experience bar's growth
// Each name serves as profile key, as node name and as the argument of rollUp, so the three must
// stay the same. The number is the x position.
constexpr std::pair<const char*, float> kCounters[] = {{"stars", 1018}, {"gems", 1262}, {"coins", 1524}};

constexpr AStarFlash::Params kTwinkles[] = {
    {{902, 98}, 2, 4, 2},  {{790, 85}, 1, 3, 2},  {{938, 58}, 1, 2, 3}, {{1162, 107}, 2, 2, 2},
    {{1380, 75}, 1, 3, 3}, {{1416, 99}, 2, 1, 3}, {{403, 99}, 2, 2, 3}, {{640, 96}, 1, 3, 1},
};

float experiencePercent(const Json& profile) {
    const double needed = profile["levelup_experiences"].asInt();
    // A requirement of 0 gives an empty bar instead of a division by zero. 30 of 120 gives 25, and
    // anything beyond the requirement stays at 100.
    return needed > 0
               ? static_cast<float>(std::clamp(profile["current_experiences"].asInt() * 100.0 / needed, 0.0, 100.0))
               : 0;
}

}  // namespace

ProfileBar::ProfileBar(const Json& profile, std::function<void()> onAvatarTap) {
    setSize({kScreenWidth, 150});
    putSprite("nm_board.png").at(kMiddleX + 5, 90).in(this);
    for (const auto& [counter, x] : kCounters) putBoldLabel("", 42).at(x, 88).named(counter).in(this);
    avatarPlace_ = putGroup().at(kAvatarPosition).in(this);
    avatarButton_ = putHitArea({200, 200}, std::move(onAvatarTap)).at(kAvatarPosition).named("avatar").in(this);
    putLabel("", 28, {255, 250, 178}).anchored(anchor::kLeft).at(412, 111).named("nickname").in(this);
    addExperience(profile);
    addTwinkles();

    // These two come last because they look up nodes created above.
    showLooks(profile);
    showNumbers(profile);
}

void ProfileBar::addExperience(const Json& profile) {
    experienceBar_ = put(ProgressTimer::createBar("m_exp_prog.png")).at(490, 66).named("experience").in(this);
    levelBadge_ = putSprite("g_level_bg.png").scaled(0.6f).in(this);
    putBitmapDigits("white_font", "").scaled(0.48f).named("level").in(this);
    shownLevel_ = profile["level"].asInt();
    // Needs the "level" digits to exist already, as showExperience moves them without a check.
    showExperience(experiencePercent(profile));
}

// The level badge rides on the end of the bar.
void ProfileBar::showExperience(float percent) {
    // The bar's end runs from x 420 to 550; 50 percent puts it at 485.
    const float barEnd = 420 + percent * 130 / 100;
    if (experienceBar_) experienceBar_->setPercentage(percent);
    if (levelBadge_) levelBadge_->setPosition(barEnd, 65);
    child("level")->setPosition(barEnd - 2, 65);
}

void ProfileBar::growExperience(const Json& profile) {
    if (!experienceBar_) return;
    const float from = experienceBar_->getPercentage();
    const float to = experiencePercent(profile);
    // Compares with the old level and stores the new one in the same step, so a second call with
    // the same profile sees no rise.
    const bool levelledUp = profile["level"].asInt() > std::exchange(shownLevel_, profile["level"].asInt());
    const auto grow = [this](float start, float end) {
        return tween(kRollSeconds / 2, [this, start, end](float t) { showExperience(start + (end - start) * t); });
    };
    // A growth still running would compete for the same bar. The new one starts from the
    // percentage shown at this moment. Going from 80 percent to 30 with a higher level takes one
    // second from 80 to 100 and another from 0 to 30; a gain of several levels still fills the bar
    // once.
    experienceBar_->stopActionByTag(kGrowing);
    experienceBar_->runAction(levelledUp ? sequence(grow(from, 100), grow(0, to)) : grow(from, to), kGrowing);
}

void ProfileBar::addTwinkles() {
    for (const auto& twinkle : kTwinkles) put(AStarFlash::createWithParam(twinkle)).scaled(0.8f).in(this);
}

void ProfileBar::showLooks(const Json& profile) {
    child<Label>("nickname")->setString(UTF8Utils::ellipsis(profile["nickname"].view(), 8));
    // The stored address starts without a value, so the first call draws a picture even for an
    // empty address. Later calls rebuild it when the address has changed.
    if (const std::string url = profile["avatar"].asString(); std::exchange(avatarUrl_, url) != url) {
        avatarPlace_->removeAllChildren();
        putAvatar(url).in(avatarPlace_);
    }
    if (const std::string url = profile["frame"].asString(); std::exchange(frameUrl_, url) != url) {
        avatarButton_->removeChildByName("inner");
        putAvatarFrame(url).named("inner").centeredIn(avatarButton_);
    }
}

void ProfileBar::showNumbers(const Json& profile) {
    for (const auto& [counter, x] : kCounters) {
        auto* label = child<Label>(counter);
        // A roll still in progress would otherwise go on changing the number written here.
        label->stopAllActions();
        label->setString(std::to_string(profile[counter].asInt()));
    }
    // Leaves shownLevel_ alone, so growExperience can still notice the rise if it is called
    // afterwards.
    child<VBitmapLabel>("level")->setText(std::to_string(profile["level"].asInt()));
}

void ProfileBar::rollUp(const std::string& counter, int from, int gain) {
    // Adds in 64 bits and caps the sum: 2147483000 plus 1000 ends at 2147483647 instead of
    // overflowing.
    const auto to = static_cast<int>(std::min<std::int64_t>(std::int64_t{from} + gain, INT_MAX));
    child(counter)->runAction(ARollTo::create(kRollSeconds, from, to));
}

void ProfileBar::showExperienceGain(int experience) {
    const auto icon = Sprite::createWithFrameName("eb_exp.png");
    const auto amount = CharMapLabel::create("message_num_font.png", {32, 32}, '*');
    if (!icon || !amount) return;
    amount->setString(format("+%d", experience));

    // The icon is drawn at half size, so its width is halved in the layout as well. An 80-wide
    // icon takes 40, and the amount begins at 45.
    const float iconWidth = icon->width() / 2;
    auto* badge = putGroup({iconWidth + amount->width() + 5, 35})
                      .anchored(anchor::kCenter)
                      .at(kMiddleX - 400, 35)
                      .scaled(0)
                      .z(4)
                      .named("exp_gain")
                      .in(this);
    // Gives each part its own fade. The 0.4 second delay matches the badge's scaling up, and the
    // fade then lasts as long as its rise, after which the badge goes with both parts.
    const auto fadeAway = [] { return sequence(delay(0.4f), fadeOut(1.5f)); };
    put(icon).at(iconWidth / 2, 35).scaled(0.5f).running(fadeAway()).in(badge);
    put(amount).anchored(anchor::kLeft).at(iconWidth + 5, 28).running(fadeAway()).in(badge);
    badge->runAction(sequence(scaleTo(0.4f, 1.2f), moveBy(1.5f, {0, 50}), removeSelf()));
}

}  // namespace qm
