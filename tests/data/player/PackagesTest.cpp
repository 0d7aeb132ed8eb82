/*
 * Downloads a chapter's package through the player and follows its status through success,
 * failure, pause, removal and restart. Calling downloadCategory() alone leaves the reply
 * outstanding, which lets a test act before it arrives, while download() also settles and so runs
 * to the outcome. The status is read from the player, and the files behind it are checked through
 * the file server's group for the chapter.
 */
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "tests/support/Heard.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

class PlayerPackages : public PlayerTest {
protected:
    static int status() { return player().getDownloadInfo(kChapter)["status"].asInt(); }

    void download() {
        player().downloadCategory(kChapter);
        settle();
    }

    static std::vector<int> statuses(const Heard& heard) {
        std::vector<int> seen;
        for (const Json& record : heard.events) seen.push_back(record["status"].asInt());
        return seen;
    }
};

TEST_F(PlayerPackages, EveryChangeOfStatusIsAnnouncedOnce) {
    Heard changes("reset_download_status-11");
    EXPECT_FALSE(player().hasDownloadedPackage());
    player().downloadCategory(kChapter);
    // This asks for the package a second time while the first request is open. It adds neither
    // another request nor another announcement.
    download();
    EXPECT_TRUE(player().hasDownloadedPackage());
    EXPECT_EQ(service.actions("package").size(), 1u);
    const Json record = player().getDownloadInfo(kChapter);
    EXPECT_EQ(record["downloaded_size"], record["orign"]["total_size"]);

    player().removeDownload(kChapter);
    EXPECT_EQ(statuses(changes), (std::vector{2, 3, 5, 1}));
    EXPECT_FALSE(FileServer::getInstance()->isGroupDownloaded("category-11"));

    download();
    player().clearFileCache();
    EXPECT_EQ(status(), PACKAGE_NONE);
    EXPECT_FALSE(FileServer::getInstance()->isGroupDownloaded("category-11"));
}

TEST_F(PlayerPackages, FailuresAreToastedAndCanBeRetried) {
    Heard errors("message_error");
    // The faults hit different steps. When the package request fails, the status falls back to
    // none; when the archive itself fails, the package is already known and is marked failed. Each
    // fault strikes once, so the third attempt gets through.
    service.addFault(demo::Fault::status(503).on("package").once());
    download();
    EXPECT_EQ(status(), PACKAGE_NONE);
    service.addFault(demo::Fault::status(404).on(".zip").once());
    download();
    EXPECT_EQ(status(), PACKAGE_FAILED);
    EXPECT_EQ(errors.events, (std::vector<Json>{"系统错误，请稍后重试", "下载失败"}));
    download();
    EXPECT_EQ(status(), PACKAGE_FINISHED);
    EXPECT_EQ(service.actions("package").back().param("action"), "start");
}

TEST_F(PlayerPackages, ReplyDoesNotUndoAPauseOrADelete) {
    player().downloadCategory(kChapter);
    // The pause comes before the reply, which is delivered only by settle() and must leave the
    // status alone.
    player().pauseDownload(kChapter);
    settle();
    EXPECT_EQ(status(), PACKAGE_PAUSED);

    player().downloadCategory(kChapter);
    player().removeDownload(kChapter);
    settle();
    EXPECT_EQ(status(), PACKAGE_NONE);
    // Covers both rounds above: neither the paused nor the removed package went on to fetch its
    // archive.
    EXPECT_TRUE(service.requests(".zip").empty());

    player().downloadCategory(kChapter);
    // A restart with the request still open leaves the package paused, so it neither stays in
    // progress nor is lost.
    killAndRestart();
    EXPECT_EQ(status(), PACKAGE_PAUSED);
}

TEST_F(PlayerPackages, FinishedPackFailsOnceAFileIsGone) {
    const Json file{{"url", service.addFile("intro.mp3", "ID3sound")}, {"filename", "audio/intro.mp3"}};
    // The rewriter runs on the service's threads and outlives this test's locals, so it keeps a copy.
    service.rewriteReplies([file](const demo::Request&, Json& reply) {
        for (Json& item : reply.at("data").at("items").elements()) {
            if (item["type"] == "package") item.at("data").at("files").PushBack(file);
        }
    });
    // The rewriter must be in place by now, as the extra file is added to the package reply that
    // this download asks for.
    download();
    EXPECT_EQ(player().checkDownloadFinished(kChapter), PACKAGE_FINISHED);
    // Only the file is deleted and the stored status is not touched, so the changed answer comes
    // from looking at the files again.
    files::remove(FileServer::getInstance()->getGroupPath("category-11") + "audio/intro.mp3");
    EXPECT_EQ(player().checkDownloadFinished(kChapter), PACKAGE_FAILED);
}

}  // namespace
}  // namespace qm::test
