// The app, played at full speed until it is killed. usage: doomed_pupil DATA_DIRECTORY ORIGIN SEED [--full-disk]
//
// It prints "started" once the start scene has given way, then each answer as soon as the app has taken it.

#include <unistd.h>

#include <iostream>
#include <optional>

#include "app/AppShell.h"
#include "base/Deployment.h"
#include "base/Digest.h"
#include "base/Text.h"
#include "data/Client.h"
#include "data/player/Player.h"
#include "data/player/rules/AnswerSheet.h"
#include "demo/service/DemoService.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Stage.h"
#include "framework/VDirector.h"
#include "hosts/desktop/BuildPaths.h"
#include "navigation/start/StartScene.h"
#include "tests/journeys/support/FullDisk.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SteppedClock.h"

namespace qm::test {
namespace {

constexpr int kProduct = 101;
constexpr int kChapter = 11;
constexpr int kStage = 1102;

// A training and an arithmetic round that can be played without asking the service.
constexpr const char* kPractice = R"({"data": {"items": [
    {"type": "revision", "category_id": 11, "data": {"questions": [{"id": 1}, {"id": 2}, {"id": 3}]}},
    {"type": "ks_exercise", "key": "ks_exercise-1-1",
     "data": {"exams": [{"questions": [1, 2]}], "questions": {"1": {"id": 1}, "2": {"id": 2}}}}]}})";

bool oneIn(int chances) {
    return Random::integer(1, chances) == 1;
}

// Plays one action a frame: logs in, starts a round, or answers the question that waits. Its
// choices come from the seeded generator, but what it can start also depends on which replies have
// arrived.
class DoomedPupil {
public:
    explicit DoomedPupil(int seed) : seed_(seed) {}

    // One frame's doing.
    void play() {
        if (!Client::hasPlayer()) return logIn();
        // About one frame in 15 abandons a round that still has questions, so rounds are also cut
        // short by the player.
        if (!awaitsAnswer(record()) || oneIn(15)) return startRound();
        answer();
        if (oneIn(8)) player().syncToServer("stage");
    }

private:
    enum class Round { Exercise, Training, Arithmetic };

    static Player& player() { return *Player::me(); }

    void logIn() {
        // One login at a time: the flag stays up until the callback, whatever its outcome, so a
        // failed login is tried again on a later frame.
        if (std::exchange(loggingIn_, true)) return;
        const RequestParams params{
            {"phone_no", demo::kDemoPhone}, {"phone_action", "login"}, {"password", MD5(demo::kDemoPassword).toStr()}};
        Client::getInstance()->login(
            "phone", params, [this](auto&&...) { loggingIn_ = false; }, this);
    }

    const Json& record() const {
        if (round_ == Round::Exercise) return player().getExercise();
        return round_ == Round::Training ? player().getTrain() : player().getKsExercise();
    }

    // Leaves the round before it, as its screen would. An exercise begins only once its chapter has arrived.
    void startRound() {
        player().finishExercise();
        player().finishKsExercise();
        player().dealServerData(Json::parse(kPractice));
        round_ = static_cast<Round>(Random::integer(0, 2));
        if (round_ == Round::Training) player().getTrain(kChapter, true);
        if (round_ == Round::Arithmetic) player().getKsExercise(1, 1, true);
        // While the stage has not arrived, the exercise cannot start, so the draw is repeated. Two
        // of three draws end this, which keeps the recursion short.
        if (round_ == Round::Exercise && !startExercise()) startRound();
    }

    bool startExercise() {
        player().preload({{"type", "product_cates"}, {"product_id", kProduct}}, {}, this);
        player().preload({{"type", "stages"}, {"category_id", kChapter}}, {}, this);
        player().preloadExercise(kStage, {}, this);
        player().getProductCates(kProduct);
        player().getCateStages(kChapter);
        return !player().getExercise(kStage, true).isNull();
    }

    void answer() {
        // Unlike any other answer of this run, so it can be looked for after the kill: with seed 7
        // the third is "7.3".
        const std::string text = format("%d.%d", seed_, ++answers_);
        const Json given = Json::array({text});
        const int isRight = oneIn(3) ? 0 : 1;
        if (round_ == Round::Exercise) player().finishExerciseQuestion(given, isRight);
        if (round_ == Round::Training) player().finishTrainQuestion(given, isRight);
        if (round_ == Round::Arithmetic) player().finishKsExerciseQuestion(given, isRight);
        // Flushed for each answer, since text still in the buffer would be lost when the process
        // is killed.
        std::cout << text + "\n" << std::flush;
    }

    int seed_;
    int answers_ = 0;
    Round round_ = Round::Exercise;
    bool loggingIn_ = false;
};

bool hasStarted() {
    auto* scene = VDirector::getInstance()->getCurrentScene();
    // The start scene is passed over even once it has entered, and its successor does not count
    // until it has.
    return scene && !dynamic_cast<StartScene*>(scene) && scene->state == VSceneBase::STATE_ENTERED;
}

[[noreturn]] void live(int seed) {
    constexpr float kFrame = 0.25f;
    constexpr unsigned kLongestLife = 120;
    // SIGALRM ends the process after 120 real seconds if nobody kills it, as the loop below has no
    // end.
    alarm(kLongestLife);
    Random::seed(seed);
    SteppedClock clock;
    // A quarter second of app time passes for about 2 ms of real time, up to 125 times as fast.
    // The pause leaves time for threads that work in real time. The clock goes first so that the
    // frame sees the new time.
    const auto step = [&clock] {
        usleep(2000);
        clock.advance(kFrame);
        Stage::getInstance()->step(kFrame);
    };

    Stage::getInstance()->setFrameSize({1280, 720});
    const auto app = createApplication();
    app->didFinishLaunching();
    while (!hasStarted()) step();
    std::cout << "started" << std::endl;
    for (DoomedPupil pupil(seed);; step()) pupil.play();
}

}  // namespace
}  // namespace qm::test

int main(int argc, char** argv) {
    using namespace qm;
    if (argc < 4) return 2;
    std::optional<test::FullDisk> fullDisk;
    // In force before the app starts and opens its files. The limit concerns regular files, so the
    // answers still get through a pipe on standard output.
    if (argc > 4) fullDisk.emplace();
    FileUtils::getInstance()->setResourceRoot(buildPaths::resources());
    FileUtils::getInstance()->setWritablePath(argv[1]);
    Deployment::current().useOrigin(argv[2]);
    Host::install(std::make_shared<test::ScriptedHost>());
    test::live(toInt(argv[3]));
}
