#include "tests/journeys/monkey/Monkey.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "base/Digest.h"
#include "base/Text.h"
#include "data/Client.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "framework/TextureManager.h"
#include "hosts/desktop/BuildPaths.h"
#include "hosts/desktop/PendingWork.h"
#include "routes/Routes.h"

namespace qm::test {
namespace {

// Real seconds, generous enough for a sanitized build on a busy machine.
constexpr unsigned kLongestEvent = 120;
constexpr int kEventsPerPicture = 200;

void holdAllSheets(const void* owner) {
    for (const auto& file : std::filesystem::directory_iterator(buildPaths::resources() + "/texture")) {
        if (file.path().extension() != ".plist") continue;
        const std::string sheet = file.path().stem();
        TextureManager::getInstance()->addFramesWithFile(sheet + ".plist", sheet + ".png", {}, owner);
    }
}

}  // namespace

Monkey::Monkey() : seed(enduranceSeed()), dice(seed) {
    Random::seed(seed);
    host.video.durationMs = 4000;
    host.clips.longestSeconds = 0.5;
    host.speech.listenSeconds = 0.5f;
    service.editContent("notices/notices", [](Json& notices) {
        notices = Json::parse(files::read(buildPaths::demoContent() + "/notices/notices.json").value());
    });
    service.editContent("community/mail", [](Json& mail) { mail.at("announces_levels") = true; });
    // A hang ends as a crash does, with the stack that shows where.
    std::signal(SIGALRM, [](int) { std::abort(); });
}

Monkey::~Monkey() {
    alarm(0);
    std::string screens;
    for (const auto& [screen, events] : eventsByScreen_) screens += format(" %s:%d", screen, events);
    std::printf("Seed %u: %d events on %zu screens:%s\n", seed, events_, screensMet(), screens.c_str());
}

void Monkey::roam(int events) {
    const int total = events * enduranceFactor();
    const auto all = errands();
    ASSERT_FALSE(all.empty());
    for (std::size_t outing = 7 * (seed - 1); events_ < total && !HasFailure(); ++outing) {
        makeOuting(all[outing % all.size()]);
    }
}

void Monkey::makeOuting(const Errand& errand) {
    event("start", [&] {
        mendService();
        letWorkFinish();
        prepareAccount(errand);
        beforeOuting();
        // A start takes as long as fifty events.
        if (!app || Stage::getInstance()->hasEnded() || dice.chance(0.07f)) restartApp();
        if (!errand.signedIn || dice.chance(0.8f)) Client::getInstance()->logout();
        if (errand.signedIn && !Client::hasPlayer()) signIn();
        pass(1.2f);
    });
    for (const std::string& what : errand.taps) {
        if (what == kAnswerAll) {
            answerAll();
        } else if (!takeErrandStep(what)) {
            break;
        }
    }
    for (int i = 0; i < eventsPerOuting && !Stage::getInstance()->hasEnded() && !HasFailure(); ++i) {
        beforeEvent();
        actAtRandom();
    }
}

// The monkey spends its coins and moves to other grades, and the errands need them back.
void Monkey::prepareAccount(const Errand& errand) {
    service.editUser([&](Json& user) {
        const Json starts = user["starts"];
        if (dice.chance(0.5f)) user = freshAccount_;
        user.at("profile") = freshAccount_["profile"];
        // The second to fourth start of a day bring a notice, a reminder and an update.
        user.at("starts") = {{"day", starts["day"]}, {"count", dice.chance(0.2f) ? 1 + dice.below(3) : 9}};
        const Json sections = Json::parse(errand.account);
        for (const auto& [name, section] : sections.members()) user.at(name.view()) = section;
    });
    clock.advance(dice.oneOf({30, 900, 900, 86'400}));
}

void Monkey::restartApp() {
    quit();
    launch();
    pass(0.3f);
    // Decoding the same sheets again and again takes half of the time.
    if (dice.chance(0.75f)) holdAllSheets(this);
}

void Monkey::signIn() {
    const RequestParams account{
        {"phone_no", demo::kDemoPhone}, {"phone_action", "login"}, {"password", MD5(demo::kDemoPassword).toStr()}};
    Client::getInstance()->login(
        "phone", account, [](auto&&...) {}, this);
    pass(0.1f);
    VDirector::getInstance()->replaceAndPopTo(routes::homeScene(), 0);
}

bool Monkey::takeErrandStep(const std::string& what) {
    for (int attempt = 0; attempt < 5 && !Stage::getInstance()->hasEnded(); ++attempt) {
        bool tapped = false;
        event("errand " + what, [&] {
            tapped = tapIfSeen(what);
            // It may still be on its way, or else be further along the list.
            if (!tapped && attempt > 0) drag({960, 500}, {attempt == 1 ? 260 : 1860, 500});
            pass(0.8f);
        });
        if (tapped) return true;
    }
    return false;
}

void Monkey::event(const std::string& what, const std::function<void()>& act) {
    alarm(kLongestEvent);
    ++events_;
    trace(what);
    act();
    checkWindow();

    const std::string screen = topScreenName();
    eventsOnScreen_ = screen == screen_ ? eventsOnScreen_ + 1 : 0;
    screen_ = screen;
    curiosity_.arriveAt(screen);
    if (hasTopScreenEntered()) ++eventsByScreen_[screen];
    if (events_ % kEventsPerPicture == 0) Window::getInstance()->capture();
}

void Monkey::checkWindow() {
    if (Stage::getInstance()->hasEnded() || isServiceHeld_) return;
    const auto isSound = [] { return hasTopScreenEntered() && drawsSomething(); };
    for (float waited = 0; !isSound(); waited += 0.25f) {
        if (Stage::getInstance()->hasEnded()) return;
        // A screen that cannot be left goes on trying for as long as the service fails.
        if (waited > 1) {
            mendService();
            service.rewriteReplies({});
        }
        if (waited > Pupil::kPatience) {
            FAIL() << "Seed " << seed << ", event " << events_ << ": \"" << topScreenName() << "\" "
                   << (hasTopScreenEntered() ? "shows nothing" : "never loads") << ". " << pupil.describeScreen();
        }
        pass(0.25f);
    }
}

// In long frames, as on a slow device.
void Monkey::pass(float seconds) {
    constexpr float kLongestFrame = 0.1f;
    const int frames = static_cast<int>(std::ceil(seconds / kLongestFrame));
    for (int frame = 0; frame < frames; ++frame) {
        letWorkFinish();
        clock.advance(seconds / frames);
        Stage::getInstance()->step(seconds / frames);
    }
}

// The app's time stands still while its threads work, so that a seed gives the same run on any machine.
void Monkey::letWorkFinish() {
    while (pupil.isWorkPending()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Stage::getInstance()->step(0);
    }
}

void Monkey::holdRequests(const std::string& match) {
    service.addFault(dice.chance(0.7f) ? demo::Fault::hold().on(match) : demo::Fault::stallAfter(40).on(match));
    isServiceHeld_ = true;
    pupil.isWorkPending = [] { return TextureManager::getInstance()->isLoading(); };
}

void Monkey::mendService() {
    service.clearFaults();
    isServiceHeld_ = false;
    pupil.isWorkPending = isWorkPending;
}

void Monkey::trace(const std::string& what) const {
    if (isTracing()) std::fprintf(stderr, "%d %s: %s\n", events_, screen_.c_str(), what.c_str());
}

}  // namespace qm::test
