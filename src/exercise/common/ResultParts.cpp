/*
 * Builds the pieces of a result screen: figures, icons, stars, beams and coins. The put functions
 * return a placement that the caller still has to position and add, while the others add their
 * nodes to the given parent at once. They share one stacking order: beams at 1, the burst at 2,
 * rate and time at 4, stars and coins at 6.
 */
#include "exercise/common/ResultParts.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

struct Twinkle {
    int frameSet;
    Vec2 offset;
};

// Offsets count from the centre passed to addTwinkles, and the first number picks the frame set of
// the AStarFlash.
constexpr Twinkle kTwinkles[] = {{1, {320, 0}},    {2, {205, -55}},  {3, {150, 200}}, {1, {-100, 300}},  {2, {250, 0}},
                                 {1, {-300, 160}}, {2, {-80, -50}},  {1, {145, 105}}, {2, {-200, -60}},  {1, {80, 0}},
                                 {2, {-100, -5}},  {2, {-550, 400}}, {1, {-500, 0}},  {2, {-600, -250}}, {1, {550, 0}},
                                 {2, {500, 400}},  {1, {600, -250}}};

// `first` is the lowest character a text may use. In ASCII '%' comes before '*', the digits and
// ':', so a map that starts there can hold all of them.
Placement<CharMapLabel> putCharMap(const char* picture, Size cell, char first, const std::string& text) {
    return put(CharMapLabel::create(picture, cell, first)).with([&](CharMapLabel& label) { label.setString(text); });
}

void throwCoins(Node* parent, Vec2 from, bool success) {
    AudioManager::getInstance()->playEffect("ep_throwcoin.mp3");
    for (const char* file :
         {"throwcoins.plist", "throwcoins1.plist", "throwcoins2.plist", "throwcoins3.plist", "throwcoins4.plist"}) {
        auto* coins = putBurst(file).at(from).z(6).in(parent);
        // After a failure each of the five fountains is capped at 40 particles, 200 in all; one
        // that has fewer keeps its own number.
        if (coins && !success) coins->setTotalParticles(std::min(coins->getTotalParticles(), 40));
    }
}

}  // namespace

Placement<CharMapLabel> putResultFigure(const std::string& text) {
    return putCharMap("exercise_num_font.png", {40, 72}, '%', text).scaled(0.6748f);
}

Placement<CharMapLabel> putResultAmount(int amount) {
    return putCharMap("message_num_font.png", {32, 32}, '*', format("*%d", amount))
        .scaled(0.8435f)
        .anchored(anchor::kLeft);
}

void addRateAndTime(Node* parent, Vec2 at, const std::string& rate, int seconds) {
    putSprite("ep_result_rate.png").at(at).z(4).in(parent);
    putResultFigure(rate).at(at + Vec2{130, -15}).named("rate").z(4).in(parent);
    putSprite("ep_result_time.png").at(at + Vec2{270, 0}).z(4).in(parent);
    putResultFigure(formatClock(seconds)).at(at + Vec2{410, -15}).named("time").z(4).in(parent);
}

void addTwinkles(Node* parent, Vec2 center) {
    for (const auto& [frameSet, offset] : kTwinkles)
        put(AStarFlash::create(frameSet)).at(center + offset).z(6).in(parent);
}

void addRays(Node* parent, Vec2 center, bool success, int spokes) {
    const auto addRay = [&](const char* frame, float angle, float scale, float secondsPerTurn) {
        // The sign of secondsPerTurn gives the direction and its size the duration: -40 becomes a
        // turn of -360 degrees in 40 seconds.
        putSprite(frame)
            .anchored(anchor::kLeft)
            .at(center)
            .rotated(angle)
            .scaled(scale)
            .opacity(0)
            .z(1)
            .running(fadeIn(1.2f))
            .running(forever(rotateBy(std::abs(secondsPerTurn), std::copysign(360.f, secondsPerTurn))))
            .in(parent);
    };
    // Spoke 2 stands at 90 degrees: one pair starts at 110 and 90, and the other has two copies
    // both at 90, turning the opposite way. Eight spokes fill the circle.
    for (int spoke = 0; spoke < spokes; ++spoke) {
        const float angle = 45.f * spoke;
        for (const float lead : {20.f, 0.f})
            addRay(success ? "ep_success_rotate2.png" : "ep_fail_rotate1.png", angle + lead, 1.2f, 30);
        for (int copy = 0; copy < 2; ++copy)
            addRay(success ? "ep_success_rotate1.png" : "ep_fail_rotate2.png", angle, 0.9f, -40);
    }
}

void celebrate(Node* parent, Vec2 center, bool success, int coins) {
    AudioManager::getInstance()->playEffect(success ? "ep_success.mp3" : "ep_fail.mp3");
    if (success) putBurst("explode1.plist").scaled(1.3f).at(center).z(2).in(parent);
    // The amount won decides only whether coins fly, not how many; with 0 the coin sound is left
    // out too.
    if (coins >= 1) throwCoins(parent, center + Vec2{0, 20}, success);
}

// The pulse comes last because it never finishes, so no step after it would run.
ActionPtr revealButton(float wait, float rest, Vec2 pulse) {
    return sequence(delay(wait), ease(Ease::BounceOut, scaleTo(0.5f, 1)), delay(rest), AZoom::create(pulse.x, pulse.y));
}

}  // namespace qm
