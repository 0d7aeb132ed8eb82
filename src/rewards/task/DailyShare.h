#pragma once

#include "base/Json.h"

namespace qm {

// The process string that keeps the look which the pupil chose for their check-ins.
inline constexpr const char* kShareThemeKey = "daily_task_default_style";

// Shares the day's result to WeChat; `day` gives its "times" and "date". The result has the tag "task".
void shareCheckIn(const Json& day);

}  // namespace qm
