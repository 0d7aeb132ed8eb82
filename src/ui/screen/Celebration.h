#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

/// The parts of a full-screen celebration: a picture that springs up amid turning light, bursts and ribbons.
namespace qm {

/// From nothing to too large, then back to full size. Takes a second.
ActionPtr springUp();

/// The picture, a little above the middle of the screen, where it floats.
Placement<Sprite> putFloatingPrize(const std::string& frame);

struct LightWheel {
    const char* frame;
    int rays;
    float scale;
    /// Negative turns it anticlockwise.
    float secondsPerTurn;
    float rotation = 0;
};

/// Rays that fade in and turn about the middle of the screen.
void addLightWheel(Node* parent, const LightWheel& wheel);

/// Ribbons from both sides of the picture, every few seconds.
void keepThrowingRibbons(Node* parent);

}  // namespace qm
