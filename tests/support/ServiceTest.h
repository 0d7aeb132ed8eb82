#pragma once

#include <functional>
#include <memory>

#include "data/Callbacks.h"
#include "demo/service/DemoService.h"
#include "tests/support/Sandbox.h"
#include "tests/support/ScriptedHost.h"

namespace qm::test {

// What an action or a login was called back with.
struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string message;
    Json result;

    ActCallback recorder() {
        return [this](bool isOk, const std::string& text, const Json& value) {
            *this = {calls + 1, isOk, text, value};
        };
    }
};

// The request queue and the data layer against the demo service, with a scripted host and no screens.
class ServiceTest : public Sandbox {
protected:
    ServiceTest();
    ~ServiceTest() override;

    // Steps frames until the condition holds, and throws when it never does. The clock stands still.
    void waitUntil(const std::function<bool()>& condition);
    // Until no request, download or unpacking is left.
    void settle();
    // As a new process would find things.
    void restart();

    Outcome logIn(const std::string& password = demo::kDemoPassword);

    std::shared_ptr<ScriptedHost> hostHandle = std::make_shared<ScriptedHost>();
    ScriptedHost& host = *hostHandle;
    demo::DemoService service;
};

// For a demo service that keeps its state in `directory` and shares the test's clock.
demo::ServiceOptions serviceOptions(const std::string& directory, const SteppedClock& clock);

}  // namespace qm::test
