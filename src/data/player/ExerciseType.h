#pragma once

#include "base/Json.h"

namespace qm {

// How a stage is played. Stored as "type" in stages and exercise records.
enum class ExerciseType {
    Normal = 1,
    Timed = 2,   // Ends when the time limit runs out.
    Hidden = 3,  // Opened with clovers; ends when the pupil's health is used up.
    Trap = 4,    // Asks wrongly answered questions again.
};

// The type of a stage or an exercise record. Unknown numbers play as normal.
inline ExerciseType exerciseTypeOf(const Json& stageOrRecord) {
    const int type = stageOrRecord["type"].asInt();
    return type >= 2 && type <= 4 ? static_cast<ExerciseType>(type) : ExerciseType::Normal;
}

}  // namespace qm
