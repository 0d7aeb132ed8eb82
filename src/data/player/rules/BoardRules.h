#pragma once

#include "base/Json.h"

namespace qm {

// Brings the pupil's row of a ranking up to date from the profile, orders the rows by stars and then by level, and
// numbers them in "current_no". Anything but an array is left alone.
void replaceAndSortBoard(Json& rows, const Json& profile);

// Copies the pupil's figures from their row in a class group up into the group, where the screen shows them.
void showOwnFigures(Json& group, const Json& profile);

}  // namespace qm
