#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace qm {

enum class Key { Back = 6, Left = 159, Right = 160, Up = 161, Down = 162, Center = 163, Enter = 164 };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Hands touches to the nodes' listeners, topmost first, and keys to the key listeners.
class Input : public Singleton<Input> {
public:
    struct Finger {
        int id;
        Vec2 location;  // in the world
    };

    void touch(TouchPhase phase, Vec2 location, int id = 0);
    void touch(TouchPhase phase, std::span<const Finger> fingers);
    void cancelTouches();

    // The listeners' nodes that follow a finger which is down, topmost first.
    std::vector<Node*> claimants(int id) const;

    // One listener per owner, called when a key is released.
    void setKeyListener(const void* owner, std::function<void(Key)> listener);
    void removeKeyListener(const void* owner);
    void pressKey(Key key);

private:
    struct Receiver {
        RefPtr<Node> node;
        RefPtr<TouchListenerBase> listener;

        bool isListening() const;
    };
    struct Contact {
        Touch touch;
        std::vector<Receiver> claims;
        bool swallowed = false;
    };

    static std::vector<Receiver> receiversFromTop();
    Contact begin(const Finger& finger);
    Contact follow(TouchPhase phase, const Finger& finger);
    static void tellMultiTouchListeners(TouchPhase phase, std::span<const Touch> touches);

    std::map<int, Contact> contacts_;
    std::vector<std::pair<const void*, std::function<void(Key)>>> keyListeners_;
};

}  // namespace qm
