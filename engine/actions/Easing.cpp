/*
 * Turns linear progress into eased progress. Each family is written only as its In curve; eased
 * derives Out by mirroring it and InOut by joining two half-size copies, with Ease::Out as the one
 * exception. The order of the Ease values carries meaning, since family and side are computed from
 * it.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace qm {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ease lists each family as In, Out, InOut.
enum class Family { Rate, Sine, Back, Elastic, Bounce };
enum class Side { In, Out, InOut };

Family familyOf(Ease curve) {
    // Three values to a family: 7 gives family 2, Back, and side 1, Out.
    return static_cast<Family>(static_cast<int>(curve) / 3);
}

Side sideOf(Ease curve) {
    return static_cast<Side>(static_cast<int>(curve) % 3);
}

// A ball dropped at t = 0: one fall and three ever smaller hops.
float dropped(float t) {
    // The fall takes 1 unit and the hops 1, 0.5 and 0.25, together 2.75. Each hop begins and ends
    // at 1, the floor.
    const float time = t * 2.75f;
    const auto hop = [time](float middle, float top) { return (time - middle) * (time - middle) + top; };
    if (time < 1) return hop(0, 0);
    if (time < 2) return hop(1.5f, 0.75f);
    if (time < 2.5f) return hop(2.25f, 0.9375f);
    return hop(2.625f, 0.984375f);
}

float easedIn(Family family, float t, float rate) {
    constexpr float kOvershoot = 1.70158f;
    constexpr float kPeriod = 0.3f;
    switch (family) {
        case Family::Rate: return std::pow(t, rate);
        case Family::Sine: return 1 - std::cos(t * kPi / 2);
        case Family::Back: return t * t * ((kOvershoot + 1) * t - kOvershoot);
        case Family::Elastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / kPeriod);
        case Family::Bounce: return 1 - dropped(1 - t);
    }
    return t;
}

}  // namespace

float eased(Ease curve, float t, float rate) {
    // The ends are exact for every curve, whatever its formula gives there.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (rate <= 0) rate = 1;
    // The inverse of In rather than its mirror image: at rate 2, t = 0.25 gives 0.5, where the
    // mirror would give 0.4375.
    if (curve == Ease::Out) return std::pow(t, 1 / rate);

    const Family family = familyOf(curve);
    switch (sideOf(curve)) {
        case Side::In: return easedIn(family, t, rate);
        case Side::Out: return 1 - easedIn(family, 1 - t, rate);
        case Side::InOut: break;
    }
    // The halves meet at 0.5; at rate 2, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? easedIn(family, 2 * t, rate) / 2 : 1 - easedIn(family, 2 - 2 * t, rate) / 2;
}

Ease mirrored(Ease curve) {
    switch (sideOf(curve)) {
        case Side::In: return static_cast<Ease>(static_cast<int>(curve) + 1);
        case Side::Out: return static_cast<Ease>(static_cast<int>(curve) - 1);
        case Side::InOut: break;
    }
    return curve;
}

}  // namespace qm
