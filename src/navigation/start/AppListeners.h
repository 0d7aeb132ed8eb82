#pragma once

namespace qm {

// Opens the stage map that the launch intent names. True when it has taken over the navigation.
bool openLaunchTarget();

// The listeners that live for the rest of the process. Installing them again does not double them.
void installAppListeners();

}  // namespace qm
