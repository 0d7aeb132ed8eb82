#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/support/Pupil.h"
#include "tests/support/Sandbox.h"

namespace qm::test {

// A sandbox with a pupil in front of it, for nodes put straight on the stage. The test fails if a frame, picture,
// particle file or sound that was asked for is missing.
class ScreenTest : public Sandbox {
protected:
    ScreenTest();
    ~ScreenTest() override;

    // The sheets that the app always has loaded.
    void loadStartUpSheets();
    void loadSheet(const std::string& sheet);

    // How often the sound has been played.
    int timesPlayed(const std::string& sound) const;
    // After a restart, which makes the caches anew.
    void watchResources();

    Pupil pupil{clock};
    std::vector<std::string> soundsPlayed;
    // A test that expects something to be missing erases it from here.
    std::set<std::string> missingResources;
};

}  // namespace qm::test
