#pragma once

#include <cstdint>
#include <string_view>

#include "base/Json.h"

// What is done again and again to the lists and counters that the service sends.
namespace qm {

// The first element of `list` that is an object with this "id". A null value or pointer when there is none.
const Json& elementById(const Json& list, int id);
Json* findById(Json& list, int id);

// Adds to an integer member, which counts as 0 when missing, and returns the sum. It stops at the ends of int.
int addTo(Json& object, std::string_view name, std::int64_t amount);

// The nearest int; a fraction is cut toward zero.
int clampToInt(double value);

}  // namespace qm
