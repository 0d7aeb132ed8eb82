/*
 * Takes one desktop run from its options to its teardown. It locks the data directory, points the
 * app at a given service or at a demo service started in this process, installs the host and runs
 * the frame loop. The loop ends on a signal or, for a screenshot, also once the scene has settled.
 * A failure leaves its reason in the error string and gives false.
 */
#include "hosts/desktop/DesktopProgram.h"

#include <fcntl.h>
#include <sys/file.h>

#include <csignal>
#include <iostream>
#include <set>

#include "app/AppShell.h"
#include "base/Deployment.h"
#include "demo/service/DemoService.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Stage.h"
#include "engine/shell/FrameLoop.h"
#include "engine/shell/Window.h"
#include "framework/VDirector.h"
#include "hosts/desktop/BuildPaths.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/EndSignals.h"
#include "hosts/desktop/PendingWork.h"

namespace qm {
namespace {

// Two runs on one directory would overwrite each other's records. The lock ends with the process.
bool claimDataDirectory(const std::string& directory, std::string& error) {
    files::makeDirectories(directory);
    // The descriptor stays open, since closing it would drop the lock; O_CLOEXEC keeps programs
    // started from here from holding the lock after this one ends.
    const int lock = open((directory + "/lock").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (lock < 0) {
        error = "cannot write to the data directory " + directory;
    } else if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        error = "another Quillmoor is using the data directory " + directory;
    }
    // The error string is both message and result, so it must be empty on entry.
    return error.empty();
}

void printSmsCode(const std::string& phone, const std::string& code) {
    std::cout << "Demo SMS code for " << phone << ": " << code << std::endl;
}

void printPayLink(const std::string& url) {
    std::cout << "To simulate scanning the QR code, open " << url << std::endl;
}

std::unique_ptr<demo::DemoService> startDemoService(const Options& options) {
    auto service = std::make_unique<demo::DemoService>(
        demo::ServiceOptions{.stateDirectory = options.dataDirectory + "/demo-service",
                             .contentDirectory = buildPaths::demoContent(),
                             .filesDirectory = buildPaths::demoFiles(),
                             .signingKey = Deployment::current().appKey,
                             .smsNotifier = printSmsCode,
                             .payLinkNotifier = printPayLink});
    if (!service->start()) return nullptr;

    Deployment::current().useOrigin(service->origin());
    std::cout << "Demo account: phone " << demo::kDemoPhone << ", password " << demo::kDemoPassword
              << ". Or register any other number; its code is printed here." << std::endl;
    return service;
}

void useService(const std::string& url) {
    // The search starts past the double slash, so the cut falls at the first slash of the path;
    // with no path, find gives npos and the whole address is kept.
    Deployment::current().useOrigin(url.substr(0, url.find('/', url.find("//") + 2)));
    Deployment::current().BASEURL = url;
}

// The payment callback holds a plain pointer to the service, which must therefore outlive the
// installed host.
void installHost(const Options& options, demo::DemoService* service) {
    DesktopHostOptions host{.dataDirectory = options.dataDirectory, .network = options.network};
    if (service)
        host.simulation = Simulation{.paymentMade = std::bind_front(&demo::DemoService::reportPayment, service)};
    Host::install(std::make_shared<DesktopHost>(host));
}

// Answers true once a scene has stood for a moment with nothing left to load, or after waiting long for that.
auto settlingWatch() {
    return [frames = 0, calmFrames = 0]() mutable {
        constexpr int kCalmFrames = 90;
        constexpr int kMostFrames = 1200;
        const auto* scene = VDirector::getInstance()->getCurrentScene();
        const bool calm = scene && scene->state == VSceneBase::STATE_ENTERED && !isWorkPending();
        // One busy frame starts the count again: a scene calm from frame 200 on answers true at
        // frame 289, and one that never calms at frame 1200.
        calmFrames = calm ? calmFrames + 1 : 0;
        return calmFrames >= kCalmFrames || ++frames >= kMostFrames;
    };
}

bool runApplication(const Options& options, std::string& error) {
    FileUtils::getInstance()->setResourceRoot(buildPaths::resources());
    FileUtils::getInstance()->setWritablePath(options.dataDirectory + "/app");

    // Created before the window, which needs the app's GL attributes to open.
    const auto app = createApplication();
    auto* window = Window::getInstance();
    if (!window->open({AppShell::kTitle, options.width, options.height, options.headless, app->glAttributes()})) {
        error = window->getError();
        return false;
    }
    // Set before launch, so that pictures missing from the first scene are told too.
    reportMissingPictures(std::cerr);
    app->didFinishLaunching();
    if (options.screenshot.empty()) {
        runFrameLoop(*app, [] { return !endSignalArrived(); });
    } else {
        runFrameLoop(*app, [settled = settlingWatch()]() mutable { return !endSignalArrived() && !settled(); });
        if (!window->capture().saveToFile(options.screenshot)) error = "cannot write " + options.screenshot;
    }
    // A phone's app passes through the background on its way out, which saves the time online.
    if (Stage::getInstance()->isDrawing()) app->didEnterBackground();
    return error.empty();
}

}  // namespace

void reportMissingPictures(std::ostream& out) {
    // The stream is held by reference and must outlive this callback; the set of names already
    // told lives inside it.
    SpriteFrameCache::getInstance()->onMissing = [&out,
                                                  told = std::set<std::string>()](const std::string& name) mutable {
        if (told.insert(name).second) out << "quillmoor: missing " << name << std::endl;
    };
}

bool runDesktopProgram(const Options& options, std::string& error) {
    if (options.help) {
        std::cout << files::read(buildPaths::source() + "/hosts/desktop/usage.txt").value_or("");
        return true;
    }
    // Writing to a connection that the other end has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Claimed before the demo service starts, as its state lies in the same directory.
    if (!claimDataDirectory(options.dataDirectory, error)) return false;

    std::unique_ptr<demo::DemoService> service;
    if (!options.serviceUrl.empty()) {
        useService(options.serviceUrl);
    } else if (service = startDemoService(options); !service) {
        error = "the demo service cannot listen on the loopback interface";
        return false;
    }
    installHost(options, service.get());
    const bool ran = runApplication(options, error);
    // The stage goes while the host is still installed, and the host before the service, which is
    // destroyed on return.
    Stage::shutDown();
    Host::install(nullptr);
    return ran;
}

}  // namespace qm
