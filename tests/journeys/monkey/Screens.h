#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

// What the monkey knows of whatever screen is up.
namespace qm::test {

// The class of the top panel, or else of the top scene; empty when there is no scene.
std::string topScreenName();
// Whether that screen has finished loading.
bool hasTopScreenEntered();

struct TouchTarget {
    RefPtr<Node> node;
    // The part of it that is on the screen.
    Rect area;
    // The same each time that the screen is built, and shared by the keys of a keyboard or the rows of a list.
    std::string kind;
};

// The visible nodes that listen for touches, without those under a panel.
std::vector<TouchTarget> touchTargets();

// Collects a frame as the window does, but without GL. False when there is nothing to draw.
bool drawsSomething();

}  // namespace qm::test
