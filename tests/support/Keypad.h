#pragma once

#include <string>
#include <string_view>

#include "tests/support/Pupil.h"

namespace qm::test {

// Taps the keypad of a phone panel once for each digit; "\b" is its delete key.
inline Pupil& dial(Pupil& pupil, std::string_view digits) {
    for (const char digit : digits) pupil.tap(digit == '\b' ? "key_delete" : std::string("key_") + digit);
    return pupil;
}

}  // namespace qm::test
