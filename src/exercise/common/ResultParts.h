#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/scene/Put.h"
#include "engine/text/CharMapLabel.h"

/// What the results of exercises, trainings and homework are made of.
namespace qm {

/// A figure in the large golden digits, which include "%", "*" and ":", at its usual scale.
Placement<CharMapLabel> putResultFigure(const std::string& text);
/// An amount in the small white digits, as "*12", placed by its left edge.
Placement<CharMapLabel> putResultAmount(int amount);

/// The correct rate and the time taken, each behind its icon, at z 4. `at` is where the first icon stands.
void addRateAndTime(Node* parent, Vec2 at, const std::string& rate, int seconds);
/// The stars that twinkle around a success, at z 6.
void addTwinkles(Node* parent, Vec2 center);
/// Slowly turning beams that fade in at z 1: four of them for each of the first `spokes` multiples of 45 degrees.
void addRays(Node* parent, Vec2 center, bool success, int spokes);

/// The fanfare, a burst at `center` after a success, and a fountain of coins just above it if any were won.
void celebrate(Node* parent, Vec2 center, bool success, int coins);

/// For a button at scale 0: waits, bounces in, rests, then pulses for ever by the two factors.
ActionPtr revealButton(float wait, float rest, Vec2 pulse = {1.03f, 0.9f});

}  // namespace qm
