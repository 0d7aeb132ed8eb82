#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/player/Player.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {

// The demo pupil, signed in, with no screens: for what the data model does by itself. A test fails on any
// request that the service does not know and on any wrong checksum.
class PlayerTest : public ServiceTest {
protected:
    static constexpr int kProduct = 101;
    static constexpr int kChapter = 11;

    PlayerTest();
    ~PlayerTest() override;

    static Player& player() { return *Player::me(); }
    static int profile(const char* figure) { return player().getProfile()[figure].asInt(); }
    static const Json& progress(int stageId) { return player().getStage(stageId)["me"]; }

    // Applies a reply that holds these items.
    static void receive(std::initializer_list<Json> items);
    // The payloads of a sticky message, left where they are.
    static std::vector<Json> waitingMessages(const std::string& name);

    // Reads the chapter "认识分数" with the exams of all its stages.
    void loadChapter();
    // Starts the stage and answers: 'R' is right and 'W' wrong, each after a second.
    static void play(int stageId, std::string_view answers, const std::string& tag = {});
    static void answer(std::string_view answers);

    // Starts again from the files as they are at this moment, as if the process had been killed.
    void killAndRestart();
};

}  // namespace qm::test
