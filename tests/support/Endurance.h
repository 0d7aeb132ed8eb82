#pragma once

#include <algorithm>
#include <cstdlib>

// QM_SEED chooses another run of the seeded tests, and QM_ENDURANCE makes it that many times as long.
namespace qm::test {

inline int numberFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : 1;
}

inline int enduranceSeed() {
    return numberFromEnvironment("QM_SEED");
}

inline int enduranceFactor() {
    return numberFromEnvironment("QM_ENDURANCE");
}

}  // namespace qm::test
