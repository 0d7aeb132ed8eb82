#include "tests/support/Journey.h"

#include "app/AppShell.h"
#include "app/Wiring.h"
#include "base/Deployment.h"
#include "base/Digest.h"
#include "base/Text.h"
#include "data/Client.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"
#include "hosts/desktop/PendingWork.h"

namespace qm::test {

Journey::Journey()
    : service({.stateDirectory = temporary.path("service"),
               .contentDirectory = buildPaths::demoContent(),
               .filesDirectory = buildPaths::demoFiles(),
               .signingKey = Deployment::current().appKey,
               .clock = [this] { return clock.seconds(); }}) {
    if (!service.start()) throw std::runtime_error("the demo service cannot listen");
    // Nothing pops up unless a test asks for it.
    service.editContent("notices/notices", [](Json& notices) { notices = Json::object(); });
    service.editContent("community/mail", [](Json& mail) { mail.at("announces_levels") = false; });
    Deployment::current().useOrigin(service.origin());
    Host::install(hostHandle);
    pupil.isWorkPending = isWorkPending;
    pupil.releasesOfHeldWork = [this] { return service.releases(); };
}

Journey::~Journey() {
    shutDown();
    app.reset();
    Host::install(nullptr);
    service.clearFaults();
    service.stop();
    if (allowsWrongRequests) return;
    EXPECT_EQ(join(service.unknownRequests(), "\n"), "") << "requests that the demo service does not know";
    EXPECT_EQ(join(service.badSignatures(), "\n"), "") << "wrong signatures";
}

void Journey::launch() {
    Stage::getInstance()->setDesignSize({});
    app = createApplication();
    ASSERT_TRUE(app->didFinishLaunching());
}

void Journey::launchWithoutScenes() {
    prepareStage();
    wireFolders();
    VDirector::getInstance()->createWorld();
    VDirector::getInstance()->appFinishLoading();
    loadStartUpSheets();
}

void Journey::quit() {
    shutDown();
    app.reset();
    prepareEngine();
    watchResources();
}

void Journey::relaunchInATallWindow() {
    quit();
    Stage::getInstance()->setFrameSize({900, 1200});
    launch();
    ASSERT_EQ(windowSize().height, 2560);
}

std::vector<int> Journey::bareHeights() const {
    std::vector<int> heights;
    for (int y = 40; y < windowSize().height - 300; y += 120) {
        const Color color = pupil.colorAt({8, static_cast<float>(y)});
        if (color.r < 10 && color.g < 10 && color.b < 10) heights.push_back(y);
    }
    return heights;
}

void Journey::logIn(const std::string& phone, const std::string& password) {
    Client::getInstance()->login(
        "phone", {{"phone_no", phone}, {"phone_action", "login"}, {"password", MD5(password).toStr()}},
        [](auto&&...) {}, this);
    pupil.waitUntil(Client::hasPlayer, "the login");
}

}  // namespace qm::test
