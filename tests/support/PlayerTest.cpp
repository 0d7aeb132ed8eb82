/*
 * Drives the data model by direct calls, with the test service behind it. The constructor signs
 * in, the helpers feed replies, load a chapter or play a stage, and the destructor checks what the
 * service noted along the way.
 */
#include "tests/support/PlayerTest.h"

#include <filesystem>

#include "framework/VMessage.h"

namespace qm::test {

PlayerTest::PlayerTest() {
    logIn();
}

PlayerTest::~PlayerTest() {
    EXPECT_EQ(service.unknownRequests(), std::vector<std::string>{});
    EXPECT_EQ(service.badSignatures(), std::vector<std::string>{});
}

void PlayerTest::receive(std::initializer_list<Json> items) {
    EXPECT_TRUE(player().dealServerData({{"data", {{"items", Json::array(items)}}}}));
}

std::vector<Json> PlayerTest::waitingMessages(const std::string& name) {
    std::vector<Json> payloads;
    // Answering false declines the payload, which leaves it waiting for others.
    VMessage::getInstance()->addListenerOnce(name, [&](const Json& payload) {
        payloads.push_back(payload);
        return false;
    });
    return payloads;
}

void PlayerTest::loadChapter() {
    player().preload({{"type", "product_cates"}, {"product_id", kProduct}}, {}, this);
    player().preload({{"type", "stages"}, {"category_id", kChapter}}, {}, this);
    // The loop below reads the stages' ids, so they must have arrived first.
    settle();
    for (const Json& stage : player().getCateStages(kChapter).elements())
        player().preloadExercise(stage["id"].asInt(), {}, this);
    settle();
}

void PlayerTest::play(int stageId, std::string_view answers, const std::string& tag) {
    ASSERT_FALSE(player().getExercise(stageId, true, tag).isNull()) << stageId;
    answer(answers);
}

void PlayerTest::answer(std::string_view answers) {
    for (const char mark : answers) {
        // "RRW" counts three seconds and finishes three questions, with 1, 1 and 0.
        player().exerciseTimeCountAdd();
        ASSERT_TRUE(player().finishExerciseQuestion(Json::array({"1"}), mark == 'R' ? 1 : 0));
    }
}

void PlayerTest::killAndRestart() {
    // Copied before restart() and put back after it, so that whatever the restart writes is lost.
    const std::string snapshot = temporary.path("snapshot");
    std::filesystem::copy(dataPath(), snapshot, std::filesystem::copy_options::recursive);
    restart();
    std::filesystem::remove_all(dataPath());
    std::filesystem::rename(snapshot, temporary.path("data"));
}

}  // namespace qm::test
