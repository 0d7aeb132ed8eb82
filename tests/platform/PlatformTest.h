#pragma once

#include <gmock/gmock.h>

#include "tests/support/ScreenTest.h"
#include "tests/support/ScriptedHost.h"

namespace qm::test {

// The engine and a scripted host, without the app.
class PlatformTest : public ScreenTest {
protected:
    PlatformTest() { Host::install(hostHandle); }
    ~PlatformTest() override { Host::install(nullptr); }

    std::shared_ptr<ScriptedHost> hostHandle = std::make_shared<ScriptedHost>();
    ScriptedHost& host = *hostHandle;
};

}  // namespace qm::test
