#pragma once

#include "base/Json.h"

namespace qm {

// The process string that keeps the look which the pupil chose for their check-ins.
inline constexpr const char* kShareThemeKey = "daily_task_default_style";

// Shares the day's result to WeChat; `day` gives its "times", "date" and whether today is checked in already
// ("today_shared" or "status"). The result has the tag "task".
void shareCheckIn(const Json& day);

}  // namespace qm
