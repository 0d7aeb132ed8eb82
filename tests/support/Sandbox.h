#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {

// The ground under every test that touches the engine or the disk: a stepped clock, a seeded random source, an
// empty data directory, the packaged resources, and a stage of 1920 x 1080 units. Every singleton goes at the end.
class Sandbox : public ::testing::Test {
protected:
    Sandbox();
    ~Sandbox() override;

    Node* stage() const;
    std::string dataPath(const std::string& name = {}) const { return temporary.path("data/" + name); }

    // Steps whole frames, and the clock with them.
    void advance(float seconds);

    // The two halves of a restart: the second leaves the engine as a host does before it launches the app.
    void shutDown();
    void prepareEngine();
    // The design size and the search paths, which the app otherwise sets as it starts.
    void prepareStage();

    TemporaryDirectory temporary;
    SteppedClock clock;
};

}  // namespace qm::test
