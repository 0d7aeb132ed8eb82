#pragma once

#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

// The stock actions, made to be composed; durations are in seconds:
//     node->runAction(sequence(delay(0.3f), ease(Ease::BackOut, scaleTo(0.4f, 1)), call([this] { finish(); })));
namespace qm {

// Moves and jumps that run at the same time add up.
ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 distance);
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps = 1);
ActionPtr jumpBy(float duration, Vec2 distance, float height, int jumps = 1);
// Along the cubic curve from the present position.
ActionPtr curveTo(float duration, Vec2 firstControl, Vec2 secondControl, Vec2 position);

ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float x, float y);
ActionPtr scaleBy(float duration, float factor);
ActionPtr scaleBy(float duration, float x, float y);

// `rotateTo` takes the shorter way round.
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);

// From the present opacity.
ActionPtr fadeTo(float duration, int opacity);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr tintTo(float duration, Color color);
ActionPtr blink(float duration, int times);

ActionPtr delay(float duration);
// Calls `apply` with the progress, 0 to 1.
ActionPtr tween(float duration, std::function<void(float)> apply);

ActionPtr call(std::function<void()> function);
ActionPtr callWithTarget(std::function<void(Node*)> function);
ActionPtr place(Vec2 position);
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf();

// Null parts are skipped.
ActionPtr sequence(std::vector<ActionPtr> parts);
ActionPtr parallel(std::vector<ActionPtr> parts);
template <std::convertible_to<ActionPtr>... Parts>
ActionPtr sequence(Parts... parts) {
    return sequence(std::vector<ActionPtr>{std::move(parts)...});
}
template <std::convertible_to<ActionPtr>... Parts>
ActionPtr parallel(Parts... parts) {
    return parallel(std::vector<ActionPtr>{std::move(parts)...});
}

// The wrappers give null for a null action.
ActionPtr repeat(ActionPtr action, int times);
// Inside a composite it takes no time there and goes on by itself, untagged.
ActionPtr forever(ActionPtr action);
// The action, then its reverse.
ActionPtr thereAndBack(ActionPtr action);
// `rate` is the exponent of Ease::In, Out and InOut.
ActionPtr ease(Ease curve, ActionPtr action, float rate = 2);

}  // namespace qm
