#pragma once

#include <functional>
#include <span>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace qm {

// One finger, in world coordinates.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previous;
    Vec2 start;
    bool stopped = false;

    Vec2 delta() const { return location - previous; }
    Vec2 travel() const { return location - start; }
    // No further listener hears of this event.
    void stopPropagation() { stopped = true; }
};

class TouchListenerBase : public Ref {
public:
    bool enabled = true;
};

// Follows the touches that it claims. The engine does no hit or visibility test; `onBegan` does.
class TouchListener : public TouchListenerBase {
public:
    // A touch that it claims reaches no listener below.
    bool swallows = false;

    std::function<bool(Touch&)> onBegan;  // true claims the touch
    std::function<void(Touch&)> onMoved;
    std::function<void(Touch&)> onEnded;
    std::function<void(Touch&)> onCancelled;
};

// Hears of every touch that no TouchListener swallowed: the fingers that changed, together.
class MultiTouchListener : public TouchListenerBase {
public:
    using Handler = std::function<void(std::span<const Touch>)>;

    Handler onBegan;
    Handler onMoved;
    Handler onEnded;
    Handler onCancelled;
};

}  // namespace qm
