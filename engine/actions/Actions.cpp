/*
 * Builds the stock actions from one class, Planned, which turns a pair of functions into an
 * action. The plan runs at each start, reads the node as it then is and returns a mover, and
 * update passes the progress to that mover. Starting values therefore belong to a run and not to
 * the action, which is what lets a repeat begin from wherever the last round ended. Movers hold
 * the node by reference, so it must outlive the run. An action built without a reverser has no
 * reverse.
 */
#include "engine/actions/Actions.h"

#include "engine/scene/Node.h"

namespace qm {
namespace {

// An action given as a plan: at each start the plan reads the target and returns the function that moves it.
class Planned : public Action {
public:
    using Mover = std::function<void(float)>;
    using Plan = std::function<Mover(Node&)>;
    using Reverser = std::function<ActionPtr()>;

    Planned(float duration, Plan plan, Reverser reverser)
        : Action(duration), plan_(std::move(plan)), reverser_(std::move(reverser)) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        // Replacing the mover drops all that the last run remembered. Until the first start there
        // is none, and update must not be called.
        mover_ = plan_(*target);
    }
    void update(float t) override { mover_(t); }
    // The reverse is built only on request. fadeIn and fadeOut name each other, as do show and
    // hide, so building it in advance would never end.
    ActionPtr reverse() const override { return reverser_ ? reverser_() : nullptr; }

private:
    Plan plan_;
    Reverser reverser_;
    Mover mover_;
};

ActionPtr planned(float duration, Planned::Plan plan, Planned::Reverser reverser = {}) {
    return makeRef<Planned>(duration, std::move(plan), std::move(reverser));
}

ActionPtr instant(std::function<void(Node*)> effect, Planned::Reverser reverser = {}) {
    // The effect belongs to update, not to the start, so it waits its turn in a sequence. The
    // mover refers to the effect inside the stored plan, which lives in the same action and is
    // destroyed after the mover.
    return planned(
        0, [effect = std::move(effect)](Node& node) { return [&effect, &node](float) { effect(&node); }; },
        std::move(reverser));
}

// Follows `offset(t)` from where the node is, on top of whatever else moves it meanwhile.
template <class Offset>
Planned::Mover travel(Node& node, Offset offset) {
    return [&node, offset, origin = node.position(), last = node.position()](float t) mutable {
        // Whatever moved the node since the last update is added to the origin. If this mover left
        // it at 10 and another took it to 13, the origin shifts by 3, and an offset of 20 now
        // gives 23 rather than undoing the other's work.
        origin += node.position() - last;
        last = origin + offset(t);
        node.setPosition(last);
    };
}

Planned::Mover hop(Node& node, Vec2 distance, float height, int jumps) {
    return travel(node, [=](float t) {
        // Each jump is a parabola over a phase from 0 to 1, zero at both ends and `height` in the
        // middle: with two jumps, t = 0.25 is the top of the first. At t = 1 the phase wraps to 0,
        // so the node lands exactly at the distance. A height of 0 makes a straight move.
        const float phase = std::fmod(t * static_cast<float>(jumps), 1.f);
        return distance * t + Vec2{0, 4 * height * phase * (1 - phase)};
    });
}

Planned::Mover rescale(Node& node, Vec2 to) {
    return [&node, to, from = Vec2{node.scaleX(), node.scaleY()}](float t) {
        node.setScale(std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t));
    };
}

Planned::Mover turn(Node& node, float from, float by) {
    return [&node, from, by](float t) { node.setRotation(from + by * t); };
}

// An easing may push t past 1: from 0 to 255 at t = 1.1 comes to about 280, which is clamped to
// 255.
int blend(int from, int to, float t) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(from) + static_cast<float>(to - from) * t)), 0,
                      255);
}

ActionPtr fade(float duration, int opacity, Planned::Reverser reverser) {
    const auto plan = [opacity](Node& node) {
        return [&node, opacity, from = node.opacity()](float t) { node.setOpacity(blend(from, opacity, t)); };
    };
    return planned(duration, plan, std::move(reverser));
}

}  // namespace

ActionPtr moveTo(float duration, Vec2 position) {
    return jumpTo(duration, position, 0);
}

ActionPtr moveBy(float duration, Vec2 distance) {
    return jumpBy(duration, distance, 0);
}

ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps) {
    // The distance is measured at the start, so the action can be built before the node is in
    // place.
    return planned(duration, [=](Node& node) { return hop(node, position - node.position(), height, jumps); });
}

ActionPtr jumpBy(float duration, Vec2 distance, float height, int jumps) {
    return planned(
        duration, [=](Node& node) { return hop(node, distance, height, jumps); },
        [=] { return jumpBy(duration, -distance, height, jumps); });
}

ActionPtr curveTo(float duration, Vec2 firstControl, Vec2 secondControl, Vec2 position) {
    return planned(duration, [=](Node& node) {
        return travel(node, [=, from = node.position()](float t) {
            const float u = 1 - t;
            // A cubic Bezier with its points taken relative to the start. The start's own term is
            // then zero and drops out, and travel adds the origin back.
            return (firstControl - from) * (3 * u * u * t) + (secondControl - from) * (3 * u * t * t) +
                   (position - from) * (t * t * t);
        });
    });
}

ActionPtr scaleTo(float duration, float scale) {
    return scaleTo(duration, scale, scale);
}

ActionPtr scaleTo(float duration, float x, float y) {
    return planned(duration, [=](Node& node) { return rescale(node, {x, y}); });
}

ActionPtr scaleBy(float duration, float factor) {
    return scaleBy(duration, factor, factor);
}

ActionPtr scaleBy(float duration, float x, float y) {
    return planned(
        duration,
        [=](Node& node) {
            // Multiplies the scale found at the start, so repeats compound: a factor of 2 run
            // three times takes 1 to 8.
            return rescale(node, {node.scaleX() * x, node.scaleY() * y});
        },
        [=] { return x != 0 && y != 0 ? scaleBy(duration, 1 / x, 1 / y) : nullptr; });
}

ActionPtr rotateTo(float duration, float degrees) {
    return planned(duration, [=](Node& node) {
        // Whole turns are dropped first. From 10 to 350 the difference is 340, which becomes -20,
        // so the node ends at -10: the same direction, though not the same number.
        const float from = std::fmod(node.rotation(), 360.f);
        float by = degrees - from;
        if (std::abs(by) > 180) by -= std::copysign(360.f, by);
        return turn(node, from, by);
    });
}

ActionPtr rotateBy(float duration, float degrees) {
    return planned(
        duration, [=](Node& node) { return turn(node, node.rotation(), degrees); },
        [=] { return rotateBy(duration, -degrees); });
}

ActionPtr fadeTo(float duration, int opacity) {
    return fade(duration, opacity, {});
}

ActionPtr fadeIn(float duration) {
    return fade(duration, 255, [=] { return fadeOut(duration); });
}

ActionPtr fadeOut(float duration) {
    return fade(duration, 0, [=] { return fadeIn(duration); });
}

ActionPtr tintTo(float duration, Color color) {
    return planned(duration, [color](Node& node) {
        return [&node, color, from = node.color()](float t) {
            node.setColor({blend(from.r, color.r, t), blend(from.g, color.g, t), blend(from.b, color.b, t)});
        };
    });
}

ActionPtr blink(float duration, int times) {
    return planned(duration, [times](Node& node) {
        return [&node, times, before = node.isVisible()](float t) {
            // Each cycle is hidden for its first half and visible for its second. The end restores
            // the visibility found at the start; comparing with 1 is sound because a finished
            // action gets exactly 1.
            node.setVisible(t == 1 ? before : std::fmod(t * static_cast<float>(times), 1.f) > 0.5f);
        };
    });
}

ActionPtr delay(float duration) {
    // A delay is its own reverse, since a sequence can be reversed only if every part can.
    return planned(
        duration, [](Node&) { return [](float) {}; }, [=] { return delay(duration); });
}

ActionPtr tween(float duration, std::function<void(float)> apply) {
    // There is no telling how to undo `apply`, so a composite that holds a tween has no reverse
    // either.
    return planned(duration, [apply = std::move(apply)](Node&) { return apply; });
}

ActionPtr call(std::function<void()> function) {
    return instant([function = std::move(function)](Node*) {
        if (function) function();
    });
}

ActionPtr callWithTarget(std::function<void(Node*)> function) {
    return instant(std::move(function));
}

ActionPtr place(Vec2 position) {
    return instant([position](Node* node) { node->setPosition(position); });
}

ActionPtr show() {
    return instant([](Node* node) { node->setVisible(true); }, hide);
}

ActionPtr hide() {
    return instant([](Node* node) { node->setVisible(false); }, show);
}

ActionPtr removeSelf() {
    return instant([](Node* node) { node->removeFromParent(); });
}

}  // namespace qm
