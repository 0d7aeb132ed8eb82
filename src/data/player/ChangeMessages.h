#pragma once

#include <string>

#include "base/Json.h"

// The sticky messages that the rules leave for the maps to animate later. A map first shows what a message holds and
// then moves on to the present state, so of several changes it is the state before the first that must be kept.
namespace qm {

// Sends the message unless one of that name is waiting.
void announceFirstChange(const std::string& name, const Json& before);

// Sends "stage_change" with the stage's "me" as it stands, unless one for that stage is waiting.
void announceStageChange(const Json& stage);

// These take the place of waiting messages about the same stage or chapter.
void announceAboutStage(const std::string& name, const Json& stage);
void announceAboutCategory(const std::string& name, Json payload);

}  // namespace qm
