#pragma once

#include <functional>

namespace qm {

// Moves the account that an older version of the app left on the device to the current login.
class OldVersionTrans {
public:
    static bool canTrans();

    // Starts the move and returns true, or returns false when there is nothing to move. Either way
    // `done` runs exactly once: after the reply was handled, or at once.
    static bool transUser(std::function<void()> done);
};

}  // namespace qm
