#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

/// The movements and effects that many screens share.
namespace qm {

/// Calls the function after a wait. As an action it ends with its node, so it cannot outlive a screen.
ActionPtr after(float seconds, std::function<void()> function);

/// The springy entrance of a dialog: from nothing to a little too large, then back to its size. Takes 1.2 s.
void popIn(Node* node);
/// The entrance of a button: it bounces up from nothing in 0.6 s. The node may be null.
void bounceIn(Node* node);

/// Swells to 1.3 times the full size, then bounces back to it.
ActionPtr swell(float growSeconds, float settleSeconds);

/// The entrance of a board or a card: it rushes in from `startX` and settles where it stands now.
void slideInFrom(Node* node, float startX);

/// Half of a throw: steady sideways, slowing as it rises or gathering speed as it falls.
ActionPtr arcBy(float seconds, Vec2 distance);
/// Three ever smaller hops to the left, as a dropped coin makes. Takes 0.7 s.
ActionPtr hopAway();

/// What a burst changes of its particle file: `{.particles = 600, .speed = 600, .life = 0.2f}`.
struct Burst {
    std::optional<int> particles{};
    std::optional<float> speed{};
    std::optional<float> life{};
};

/// Particles that remove themselves when the last one has died.
Placement<ParticleSystem> putBurst(const std::string& file, const Burst& burst = {});
/// The sparks behind a reward that flies up to the menu.
Placement<ParticleSystem> putTail();
/// The slow, lingering burst that celebrates a result.
Placement<ParticleSystem> putFirework(int particles = 300);

/// A sprite that plays the frames `first` to `last` of a pattern such as "ep_explode_%d.png" once and removes itself.
Placement<Sprite> putFrameFlash(const char* pattern, int first, int last, float secondsPerFrame);
/// The small flash of something won, which fades within half a second.
Placement<Sprite> putExplosion(float secondsPerFrame = 0.1f);

}  // namespace qm
