/*
 * Works out levels, grade sections and what has grown since a stored time. The functions keep no
 * state and write nothing back: the caller passes in the current time and stores the results
 * itself.
 */
#include "data/player/rules/ProfileRules.h"

#include <algorithm>

#include "base/JsonTools.h"

namespace qm {

namespace {
constexpr LevelProgress kTopLevel{100, 1000000, 1000000};
}

int calendarDay(std::int64_t serverSeconds) {
    // Adds the 8 hours of UTC+8 before dividing, so the day changes at 16:00 UTC.
    return clampToInt((static_cast<double>(serverSeconds) + 28800) / 86400);
}

int gradeSectionOf(int grade) {
    if (grade <= 16) return 10;
    return grade < 30 ? 20 : 30;
}

int firstGradeOf(int sectionOrGrade) {
    switch (sectionOrGrade) {
        case 0:
        case 10: return 11;
        case 20: return 17;
        case 30: return 31;
        default: return sectionOrGrade;
    }
}

LevelProgress climbLevels(const Json& thresholds, int level, int experiences) {
    if (!thresholds.isArray()) return kTopLevel;
    for (level = std::max(level, 0); level < thresholds.size(); ++level) {
        const int needed = thresholds[level].asInt();
        // With thresholds 100 and 200, 250 points from level 0 pay 100 for the first rise and
        // leave 150 of 200 at level 1. Exactly 300 would pass the last threshold and give the
        // fixed top level, whatever is left over.
        if (experiences < needed) return {level, experiences, needed};
        experiences = clampToInt(static_cast<double>(experiences) - needed);
    }
    return kTopLevel;
}

Json bottleContent(const Json& rules, const Json& profile, std::int64_t now) {
    const Json& capacities = rules["capaticy"];
    // Levels count from 1, and a level beyond the list uses its last capacity.
    const int level = std::max(1, std::min(profile["level"].asInt(), capacities.size()));
    const int capacity = capacities[level - 1].asInt();

    const double seconds = static_cast<double>(now) - static_cast<double>(profile["exp_last_get_time"].asInt64());
    const int grown = clampToInt(seconds * rules["grow_per_minute"].asInt() / 60);
    // Growth below the minimum shows as nothing. At 6 a minute, 600 seconds yield 60, cut to the
    // capacity; a clock behind the last collection yields 0.
    const int experiences = grown < rules["min"].asInt() ? 0 : std::max(0, std::min(grown, capacity));
    return {{"experiences", experiences},
            {"exp_rate", capacity > 0 ? static_cast<double>(experiences) / capacity : 0.0}};
}

int currentEnergy(const Json& energy, std::int64_t now) {
    const int interval = energy["tick_interval"].asInt();
    // Ticks are whole intervals of the clock. With an interval of 300, time 3100 is tick 10, so a
    // stored tick of 7 gives back 3 points. An interval below 1 gives none and avoids dividing by
    // zero.
    const double ticks = interval < 1 ? 0 : static_cast<double>(now / interval) - energy["tick"].asDouble();
    return std::min(clampToInt(energy["current"].asInt() + std::max(0.0, ticks)), energy["max"].asInt());
}

}  // namespace qm
