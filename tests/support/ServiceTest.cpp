/*
 * Sets the data layer against a demo service that runs within the test, with a scripted host in
 * the device's place. The constructor starts the service, points the deployment at its origin and
 * installs the host, in that order. Requests finish on other threads, so tests step the stage in a
 * loop until a condition holds.
 */
#include "tests/support/ServiceTest.h"

#include <chrono>
#include <thread>

#include "base/Deployment.h"
#include "base/Digest.h"
#include "data/Client.h"
#include "data/files/FileServer.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"
#include "net/VDataRequest.h"

namespace qm::test {

// The clock is held by reference and must outlive the service. In the fixture it belongs to the
// base class, which is built before the service and destroyed after it.
demo::ServiceOptions serviceOptions(const std::string& directory, const SteppedClock& clock) {
    return {.stateDirectory = directory,
            .contentDirectory = buildPaths::demoContent(),
            .filesDirectory = buildPaths::demoFiles(),
            .signingKey = Deployment::current().appKey,
            .clock = [&clock] { return clock.seconds(); }};
}

ServiceTest::ServiceTest() : service(serviceOptions(temporary.path("service"), clock)) {
    if (!service.start()) throw std::runtime_error("the demo service cannot listen");
    Deployment::current().useOrigin(service.origin());
    Host::install(hostHandle);
}

ServiceTest::~ServiceTest() {
    // The engine goes first, so that whatever it still asks as it ends finds a host.
    shutDown();
    Host::install(nullptr);
}

void ServiceTest::waitUntil(const std::function<bool()>& condition) {
    using namespace std::chrono;
    // Sanitized work on a busy machine is slow without being hung.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const auto deadline = steady_clock::now() + 120s;
#else
    // Real time, as the test's own clock stands still in this loop and would never reach a
    // deadline.
    const auto deadline = steady_clock::now() + 30s;
#endif
    while (!condition()) {
        if (steady_clock::now() > deadline) throw std::runtime_error("waited in vain");
        // A step of zero seconds runs a frame without moving time on; the short sleep then leaves
        // the workers room to finish.
        Stage::getInstance()->step(0);
        std::this_thread::sleep_for(200us);
    }
}

void ServiceTest::settle() {
    waitUntil([] {
        // Asks for the file server without creating it; none at all counts as idle.
        const auto* files = FileServer::existingInstance();
        return VDataRequest::getInstance()->isIdle() && (!files || files->isIdle());
    });
}

void ServiceTest::restart() {
    shutDown();
    prepareEngine();
    prepareStage();
}

Outcome ServiceTest::logIn(const std::string& password) {
    Outcome outcome;
    const RequestParams params{
        {"phone_no", demo::kDemoPhone}, {"phone_action", "login"}, {"password", MD5(password).toStr()}};
    Client::getInstance()->login("phone", params, outcome.recorder(), this);
    // A refused login ends the wait as well, so callers must look at `ok`.
    waitUntil([&outcome] { return outcome.calls > 0; });
    return outcome;
}

}  // namespace qm::test
