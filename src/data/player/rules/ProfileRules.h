#pragma once

#include <cstdint>

#include "base/Json.h"

// Grades, levels and what grows with time.
namespace qm {

// The day that a server time falls on. Days begin at midnight in UTC+8.
int calendarDay(std::int64_t serverSeconds);

// 10 for primary school, 20 for junior high, 30 for senior high.
int gradeSectionOf(int grade);
// The first real grade of a section; any other id stays as it is.
int firstGradeOf(int sectionOrGrade);

// Where an amount of experience leaves the pupil.
struct LevelProgress {
    int level = 0;
    int currentExperiences = 0;
    int levelupExperiences = 0;

    bool operator==(const LevelProgress&) const = default;
};

// `thresholds[i]` is the experience that it takes to rise from level i.
LevelProgress climbLevels(const Json& thresholds, int level, int experiences);

// {"experiences", "exp_rate"} of the experience bottle; `rules` is the setting "experience_bottle".
Json bottleContent(const Json& rules, const Json& profile, std::int64_t now);

// The energy of mental arithmetic, of which a point comes back with every tick of the clock.
int currentEnergy(const Json& energy, std::int64_t now);

}  // namespace qm
