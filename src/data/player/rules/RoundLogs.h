#pragma once

#include <cstdint>

#include "base/Json.h"

// The "data" of the learning record that tells the service of a round, complete or left early.
namespace qm {

Json exerciseLog(const Json& record);
Json trainingLog(const Json& record, std::int64_t endTime);
Json arithmeticLog(const Json& record, std::int64_t endTime);

}  // namespace qm
