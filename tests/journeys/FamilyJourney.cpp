#include "tests/support/Road.h"

namespace qm::test {
namespace {

using FamilyJourney = Road;

TEST_F(FamilyJourney, BoardsOpenTheirProducts) {
    startSignedIn();
    pupil.picture("navigation-boards");
    openMenuEntry("help");
}

}  // namespace
}  // namespace qm::test
