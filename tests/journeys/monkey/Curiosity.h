#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/journeys/monkey/Dice.h"
#include "tests/journeys/monkey/Screens.h"

namespace qm::test {

// Chooses what to touch: most often what has seldom been touched, or what once led to a screen that has such things.
class Curiosity {
public:
    // `targets` must not be empty.
    const TouchTarget& choose(const std::string& screen, const std::vector<TouchTarget>& targets, Dice& dice);
    // Tells which screen came of the last choice.
    void arriveAt(const std::string& screen);

private:
    struct Memory {
        int touches = 0;
        std::string leadsTo;
    };

    float appealOf(const Memory& memory, int touchesAnywhere) const;

    std::map<std::string, std::map<std::string, Memory>> memories_;
    // The menu is on most screens, and is not new on each.
    std::map<std::string, int> touchesAnywhere_;
    // The greatest appeal that each screen had at the last visit.
    std::map<std::string, float> promise_;
    Memory* lastChoice_ = nullptr;
    std::string lastScreen_;
};

}  // namespace qm::test
