#pragma once

#include "base/Json.h"

namespace qm {

enum class DailyTaskStatus { ToDo = 0, Done = 1, CheckedIn = 2 };

inline DailyTaskStatus statusOf(const Json& taskRecord) {
    return static_cast<DailyTaskStatus>(taskRecord["status"].asInt());
}

// How far the check-ins have come towards the extra envelope; 0 when there is no target.
inline float checkInPercent(const Json& taskRecord) {
    const float target = static_cast<float>(taskRecord["target_shares"].asInt());
    return target < 1 ? 0 : static_cast<float>(taskRecord["last_shares"].asInt()) * 100 / target;
}

}  // namespace qm
