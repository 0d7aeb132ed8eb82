#pragma once

#include "base/Json.h"
#include "data/player/rules/Reward.h"

// The rules of a stage: what an exercise has achieved, what that pays and where the path leads next.
namespace qm {

// A stage has up to three tasks. In the "tasks" masks the first is 4, the second 2 and the third 1.
inline constexpr int kAllTasks = 7;
constexpr int taskBit(int index) {
    return index < 3 ? 4 >> index : 0;
}

// Where the star marks stand on the progress bar, in percent.
Json starPositions(const Json& stage, int questionCount);

bool isExerciseOver(const Json& stage, const Json& record);
int starsEarned(const Json& stage, const Json& record);
// The bits of the tasks that the round meets; none when it earns no star.
int tasksMet(const Json& stage, const Json& record);

// The position to ask after the current one, or 0 at the end. A trap stage goes round until all are right.
int nextQuestion(const Json& record);

// What the right answers pay; replays of the stage pay less.
Reward questionReward(const Json& stage, int corrects);
// The gems for reaching that many stars; `seed`, 0 to 100, decides the lucky part.
int starGems(const Json& stage, int stars, int seed);

struct WayOn {
    int next = 0;  // the stage that this one unlocks; -1 when it is off the main path, 0 at the path's end
    int open = 0;  // the stage for the pupil to move to; 0 when none waits
};
WayOn wayOnFrom(const Json& stages, int stageId);

// A chapter's {"stars", "completed", "clovers"}, summed over its stages.
Json categoryTotals(const Json& stages);

}  // namespace qm
