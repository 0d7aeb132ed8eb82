// No answer is lost to a kill or a full disk, and no worker thread minds a logout or the end of the app.

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Text.h"
#include "data/Client.h"
#include "data/files/FileServer.h"
#include "data/player/Player.h"
#include "demo/service/Zip.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"
#include "tests/journeys/support/ChildProcess.h"
#include "tests/journeys/support/FullDisk.h"
#include "tests/support/Endurance.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

using demo::Fault;

class EnduranceJourney : public Road {
protected:
    static int times(int count) { return count * enduranceFactor(); }
    int below(int limit) { return static_cast<int>(dice_() % limit); }
    void pauseUpTo(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::microseconds(below(milliseconds * 1000)));
    }

    void chooseFault() {
        const Fault faults[] = {Fault::status(503), Fault::htmlBody(), Fault::cutAfter(20), Fault::delay(30)};
        service.clearFaults();
        if (below(2) == 0) service.addFault(faults[below(std::size(faults))].on("sync_data"));
    }

    // Starts the desktop program, headless, against the journey's service, and waits until it has asked the service
    // something, looking again after a pause of up to `pause` milliseconds; none when it never asks.
    std::unique_ptr<ChildProcess> startAskingProgram(int pause) {
        const auto requestsBefore = service.requests().size();
        auto program = std::make_unique<ChildProcess>(
            std::vector<std::string>{buildPaths::binary() + "/bin/quillmoor", "--headless", "--size", "320x180",
                                     "--data-dir", dataPath(), "--service", service.baseUrl()});
        for (int waits = 0; service.requests().size() == requestsBefore; ++waits) {
            if (waits == 30'000) {
                ADD_FAILURE() << "the program never asked the service";
                return nullptr;
            }
            pauseUpTo(pause);
        }
        return program;
    }

    // Runs the app in a process of its own and kills it. Gives the answers that it had taken by then.
    std::vector<std::string> playUntilKilled(bool fullDisk) {
        std::vector<std::string> command{buildPaths::binary() + "/bin/doomed_pupil", dataPath(), service.origin(),
                                         std::to_string(++lives_ + 1'000'000 * enduranceSeed())};
        if (fullDisk) command.push_back("--full-disk");
        ChildProcess child(command);
        std::vector<std::string> answers;
        const auto listen = [&](int count) {
            for (std::string line; count > 0 && !(line = child.readLine()).empty(); --count) {
                if (line != "started") answers.push_back(line);
            }
        };
        if (!fullDisk && below(8) == 0) {
            pauseUpTo(500);  // most likely still starting
        } else {
            EXPECT_EQ(child.readLine(), "started") << "life " << lives_;
            listen(below(15));
            if (below(6) == 0) service.expireLogins();
            listen(below(15));
            pauseUpTo(30);
        }
        EXPECT_EQ(child.end(SIGKILL), -SIGKILL) << "life " << lives_;
        listen(INT_MAX);
        return answers;
    }

    // Answers the first two questions of a training, which goes on to a third.
    static void train(const std::string& name) {
        const Json item{
            {"type", "revision"}, {"category_id", 11}, {"data", Json::parse(R"({"questions": [{}, {}, {}]})")}};
        Player::me()->dealServerData({{"data", {{"items", Json::array({item})}}}});
        Player::me()->getTrain(11, true);
        for (const char* part : {"a", "b"}) Player::me()->finishTrainQuestion(Json::array({name + part}), 1);
    }

    void logInAfresh() {
        Client::getInstance()->forceLogout();
        logIn();
    }

    void sendEverything() {
        service.clearFaults();
        Player::me()->queueOpenRound();
        Player::me()->syncToServer("stage");
        pupil.waitUntil([] { return !Player::me()->hasSyncData(); }, "the records to be sent");
    }

    // How often the service has counted each answer.
    std::map<std::string, int> answersCounted() const {
        std::map<std::string, int> counts;
        for (const Json& record : service.records()) {
            for (const Json& log : record["data"]["answer"].elements()) ++counts[log["answer"][0].asString()];
        }
        return counts;
    }

    static void stepWithoutWaiting() {
        Stage::getInstance()->step(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::mt19937 dice_{static_cast<unsigned>(enduranceSeed())};
    int lives_ = 0;
};

TEST_F(EnduranceJourney, EveryAnswerReachesTheServiceOnceThroughKills) {
    // A real pupil is slower: hundreds of records in one second would now and then draw the same id.
    service.rewriteReplies([this](const demo::Request&, Json&) { clock.advance(60); });
    const int kills = times(10);
    std::vector<std::string> taken;
    for (int kill = 1; kill <= kills; ++kill) {
        chooseFault();
        std::ranges::copy(playUntilKilled(false), std::back_inserter(taken));
        // What is answered on a full disk cannot outlive a kill, but it must not harm what was there.
        if (kill % 10 == 5) playUntilKilled(true);
    }
    launchWithoutScenes();
    logInAfresh();
    sendEverything();

    const auto counted = answersCounted();
    EXPECT_FALSE(taken.empty());
    for (const auto& answer : taken) EXPECT_TRUE(counted.contains(answer)) << answer << " was lost";
    for (const auto& [answer, count] : counted) EXPECT_EQ(count, 1) << answer;
    for (const auto& request : service.requests("sync_data"))
        EXPECT_LE(Json::parse(request.param("logs")).size(), LogQueue::kBatchSize);
    std::cout << kills << " kills, " << taken.size() << " answers taken, " << service.records().size() << " records\n";
}

TEST_F(EnduranceJourney, RecordsOutlastAFullDisk) {
    constexpr int kRounds = 12;  // more than a batch
    std::map<std::string, int> given;
    const auto playRounds = [&](const char* name) {
        for (int round = 0; round < kRounds; ++round) {
            train(format("%s%d", name, round));
            for (const char* part : {"a", "b"}) given[format("%s%d%s", name, round, part)] = 1;
        }
    };
    startSignedIn();
    playRounds("before");
    service.addFault(Fault::status(503).on("sync_data"));
    {
        const FullDisk full;
        restart();
        playRounds("online");
        sendEverything();

        service.addFault(Fault::status(503).on("sync_data"));
        playRounds("offline");
        logInAfresh();
    }
    // With room again, the next save of anything makes up for what was refused.
    Player::me()->setProcess("mark", 1);
    std::filesystem::copy(dataPath("ncache"), temporary.path("as-killed"), std::filesystem::copy_options::recursive);
    quit();
    files::remove(dataPath("ncache"));
    files::rename(temporary.path("as-killed"), dataPath("ncache"));

    launchWithoutScenes();
    logInAfresh();
    sendEverything();
    EXPECT_EQ(answersCounted(), given);
}

// Requests, unpacking, picture decoding and sound preloading. The sanitizers are the judges here.
TEST_F(EnduranceJourney, WorkersRunOnThroughLogoutAndShutdown) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<demo::ZipEntry> entries;
    for (int i = 0; i < 400; ++i) entries.push_back({format("pages/%d.txt", i), std::string(2000, 'x')});
    const Json pack = Json::array({Json{{"url", service.addFile("pack.zip", demo::makeZip(entries))}}});
    service.addFault(Fault::delay(40).on("sync_data"));

    for (int round = 0; round < times(6); ++round) {
        launchWithoutScenes();
        logInAfresh();
        quit();

        launch();
        auto* downloads = FileServer::getInstance();
        downloads->removeFileByGroup("pack");
        downloads->groupDownload(pack, "pack", this, {});
        const auto state = [downloads] { return downloads->getGroupDownloadProgress("pack").state; };
        while (round % 3 != 0 && state() == GroupState::Downloading) stepWithoutWaiting();
        for (int frames = below(4 << (round % 6)); frames > 0; --frames) stepWithoutWaiting();
        if (round % 2 == 1) {
            Client::getInstance()->logout();
            stepWithoutWaiting();
            EXPECT_FALSE(downloads->isGroupDownloaded("pack"));
        }
        quit();
    }
}

TEST_F(EnduranceJourney, TheProgramEndsCleanlyWhileItsWorkersRun) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    service.addFault(Fault::hold());
    for (int run = 0; run < times(3); ++run) {
        const auto program = startAskingProgram(4);
        ASSERT_TRUE(program);
        pauseUpTo(100);
        // The same as closing its window.
        EXPECT_EQ(program->end(SIGTERM), 0);
    }
}

// The threads of a running program that would take SIGTERM or SIGINT, were it sent now.
std::vector<std::string> threadsTakingEndSignals(pid_t program) {
    std::vector<std::string> taking;
    constexpr std::uint64_t kEndSignals = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1));
    const std::string tasks = format("/proc/%d/task", int{program});
    for (const auto& task :
         std::filesystem::directory_iterator(tasks, std::filesystem::directory_options::skip_permission_denied)) {
        const std::string status = files::read(task.path().string() + "/status").value_or("");
        const auto blocked = status.find("SigBlk:");
        if (blocked == std::string::npos) continue;  // ended meanwhile
        const std::uint64_t mask = std::stoull(status.substr(blocked + 7), nullptr, 16);
        if ((mask & kEndSignals) != kEndSignals) taking.push_back(task.path().filename().string());
    }
    return taking;
}

// Whichever threads run or start when SIGTERM or SIGINT comes, none but the main one takes it, between frames, and
// the program ends as when its window is closed.
TEST_F(EnduranceJourney, AnEndSignalSentWhileThreadsStartEndsTheProgram) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    service.addFault(Fault::hold());
    for (int run = 0; run < times(4); ++run) {
        const auto program = startAskingProgram(2);
        ASSERT_TRUE(program);
        EXPECT_EQ(threadsTakingEndSignals(program->id()), std::vector<std::string>()) << "run " << run;
        pauseUpTo(30);
        EXPECT_EQ(program->end(run % 2 == 0 ? SIGTERM : SIGINT), 0) << "run " << run;
    }
}

}  // namespace
}  // namespace qm::test
