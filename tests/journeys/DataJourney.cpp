/*
 * Runs the player's data layer without any screens: answers given offline, their sync to the
 * service, and a pack that is paused, resumed and used offline. The demo service is stopped and
 * started to play the network, and killAndRestart() leaves the app with no more than it had
 * stored. settle() stands between the steps, so that pending work is finished before the next
 * check or kill. After a restart openChapter() has to come first, because it loads the data that
 * the checks read.
 */
#include "base/JsonTools.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "net/VDataRequestTask.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

// Fixture that takes the place of the screens: it makes the calls they would make on the player
// and the file server.
class DataJourney : public PlayerTest {
protected:
    // What a chapter list and a stage map do as they open.
    static void openChapter() {
        player().getProductCates(kProduct);
        player().getCateStages(kChapter);
        // Adds the pack's directory to the places where files are looked up, which the offline
        // checks need in order to find its pictures.
        FileServer::getInstance()->addSearchPath("category-11");
    }

    // Read from the player's download record, which is kept over a restart.
    static int packStatus() { return player().getDownloadInfo(kChapter)["status"].asInt(); }
};

TEST_F(DataJourney, AnswersGivenOfflineSurviveAKillAndReachTheService) {
    loadChapter();
    const int coinsBefore = profile("coins");
    service.stop();

    // One letter per answer, R for right and W for wrong. Several stages are played twice or end
    // badly the first time, so better results, repeats and failures all have to be stored and
    // sent.
    const std::pair<int, const char*> plays[] = {{1101, "RRWRW"},  {1101, "RRRRR"}, {1102, "RRRRR"}, {1102, "RRRRR"},
                                                 {1103, "WWWWR"},  {1103, "RRRRR"}, {1107, "WWW"},   {1105, "RRRRRW"},
                                                 {1105, "RRRRRR"}, {1106, "RWRRR"}, {1107, "RRRWR"}, {1108, "RRRRR"}};
    for (const auto& [stage, answers] : plays) {
        play(stage, answers);
        // Lets a play be booked completely before the next one builds on it.
        settle();
    }
    // Copies taken before the kill, against which both the stored data and the service's books are
    // compared later.
    const Json earnedProfile = player().getProfile();
    const Json earnedStages = player().getCateStages(kChapter);
    EXPECT_GT(profile("coins"), coinsBefore);

    killAndRestart();
    openChapter();
    EXPECT_EQ(player().getProfile(), earnedProfile);
    EXPECT_EQ(player().getCateStages(kChapter), earnedStages);
    // The last play of this stage was RWRRR, one slip in five answers, which is worth two stars.
    EXPECT_EQ(progress(1106)["stars"], 2);
    // Finishing 1108 unlocked 1109. That one was not played, so 1110 stays locked.
    EXPECT_EQ(progress(1109)["locked"], 0);
    EXPECT_EQ(progress(1110)["locked"], 1);
    // Five stages end with a flawless play at three stars and two with one slip at two: 5 * 3 + 2
    // * 2 = 19.
    EXPECT_EQ(player().getCategory(kChapter)["me"], Json({{"stars", 19}, {"completed", false}, {"clovers", 2}}));

    ASSERT_TRUE(service.start());
    std::string outcome;
    player().syncToServer(
        "start_app", [&](bool, const std::string& message) { outcome = message; }, this);
    settle();
    EXPECT_EQ(outcome, "同步成功");
    EXPECT_FALSE(player().hasSyncData());

    const auto batches = service.requests("sync_data");
    // The 12 plays go out as a batch of 10 and one of 2. The test stops here if the count differs,
    // because both batches are read by index.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(Json::parse(batches[0].param("logs")).size(), 10);
    EXPECT_EQ(Json::parse(batches[1].param("logs")).size(), 2);
    const auto records = service.records("exercise");
    ASSERT_EQ(records.size(), std::size(plays));
    // Compares by position, so a play that was lost, doubled or sent out of order would show.
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["data"]["stage_id"], plays[i].first);
        EXPECT_EQ(records[i]["data"]["answer"].size(), std::string_view(plays[i].second).size());
    }

    // From the answers alone the service comes to the same books as the device.
    player().preload({{"type", "profile"}}, {}, this, true);
    player().preload({{"type", "stages"}, {"category_id", kChapter}}, {}, this, true);
    settle();
    EXPECT_EQ(player().getProfile(), earnedProfile);
    EXPECT_EQ(player().getCateStages(kChapter), earnedStages);
}

TEST_F(DataJourney, PackIsPausedResumedAfterARestartAndFoundOffline) {
    // The video stalls after this many bytes. It is made at least three times as long, so that
    // plenty is left to fetch after the restart.
    constexpr int kPausedAt = 100'000;
    // What opens an MP4, which the download cache checks, and then anything.
    std::string video(
        "\0\0\0\x18"
        "ftypmp42",
        12);
    // Counting numbers make the content differ from place to place, so a piece joined at the wrong
    // offset would show when the file is compared at the end.
    for (int i = 0; video.size() < 3 * kPausedAt; ++i) video += std::to_string(i);
    const std::string videoUrl = service.addFile("lesson.mp4", video);
    service.editContent("courses/primary_math", [](Json& product) {
        findById(product.at("chapters"), kChapter)->at("stages").elements()[0].at("video") = "{base}/files/lesson.mp4";
    });
    // The video's address changed at the service, so the chapters are read again before the pack
    // is loaded from them.
    player().preload({{"type", "product_cates"}, {"product_id", kProduct}}, {}, this);

    service.addFault(demo::Fault::stallAfter(kPausedAt).on("lesson.mp4"));
    player().downloadCategory(kChapter);
    // Builds the path of the unfinished file the way the download does: the pack's directory and
    // the file name derived from the address, turned into the partial path.
    const std::string partial = VDataRequestTask::partialPath(FileServer::getInstance()->getGroupPath("category-11") +
                                                              FileServer::urlToFilename(videoUrl));
    // The pack's other files count towards its size too, and may arrive first.
    waitUntil([&] { return files::size(partial) >= kPausedAt; });
    player().pauseDownload(kChapter);
    settle();
    EXPECT_GE(player().getDownloadInfo(kChapter)["downloaded_size"].asInt(), kPausedAt);
    // Taken after the pause has settled, when the file no longer grows. The resumed request must
    // start at exactly this byte.
    const auto bytesKept = files::size(partial);

    killAndRestart();
    // Cleared before the download goes on, or it would stall again.
    service.clearFaults();
    EXPECT_EQ(packStatus(), PACKAGE_PAUSED);
    player().downloadCategory(kChapter);
    settle();
    ASSERT_EQ(packStatus(), PACKAGE_FINISHED);
    EXPECT_EQ(service.actions("package").back().param("action"), "resume");
    // With 100000 bytes kept this would be "bytes=100000-", so the part already on disk is not
    // fetched again.
    EXPECT_EQ(service.requests("lesson.mp4").back().range, "bytes=" + std::to_string(bytesKept) + "-");
    EXPECT_TRUE(player().hasEvent("package-finished-11"));

    // Stopped before the restart, so that what is found from here on can come only from the disk.
    service.stop();
    killAndRestart();
    openChapter();
    EXPECT_EQ(player().checkDownloadFinished(kChapter), PACKAGE_FINISHED);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files, some 300000 bytes
    // each, when it fails.
    EXPECT_TRUE(files::read(player().getLocalStageVideo(1101)) == video);
    EXPECT_NE(FileServer::getInstance()->getFile(service.filesUrl() + "/questions/pizza.png"), "");
    // A stage of the pack can be played and earns its stars without the service.
    play(1101, "RRRRR");
    EXPECT_EQ(progress(1101)["stars"], 3);
}

}  // namespace
}  // namespace qm::test
