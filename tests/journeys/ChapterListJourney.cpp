// The chapter list and the offline packs of its tiles.

#include "navigation/stages/CategoryScene.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

using demo::Fault;

// Fixture for the chapter list of one product. Its helpers work on chapter 11, on the chapters the
// service holds and on the pager of the list.
class NavigationJourney : public Road {
protected:
    void openList() {
        openProduct("小学数学");
        awaitScene<CategoryScene>();
    }

    void awaitPack(PackageStatus status) {
        // Asks the player's record and not the buttons, so a test can go on as soon as the status
        // has changed, whatever is being animated. The enum is turned into an int to compare it
        // with the JSON number.
        pupil.waitUntil([=] { return Player::me()->getDownloadInfo(11)["status"] == int{status}; },
                        "the pack's status");
    }

    void editChapters(const std::function<void(Json& chapters)>& edit) {
        // Changes what the service holds, not what the player has cached. Called before signing
        // in, the app starts with the edited chapters; called after a restart, the cached list is
        // out of date.
        service.editContent("courses/primary_math", [&](Json& product) { edit(product.at("chapters")); });
    }

    int page() { return pupil.look<VPageLayout>("chapters")->getCurrentPage(); }
};

// Whether it flies in or stands there when a screen enters or comes back, the profile bar is in one place.
TEST_F(NavigationJourney, TheProfileBarStandsWhereItFliesIn) {
    startSignedIn();
    // The second of waiting lets the bar finish flying in. World coordinates make the places
    // comparable between scenes whose nodes are nested differently.
    const auto barX = [&] { return pupil.wait(1).look("panel")->worldBounds().x; };
    // The comparisons below are exact, so even a fraction of a pixel between flying in and
    // standing there fails.
    const float flownIn = barX();
    openList();
    EXPECT_EQ(barX(), flownIn) << "the chapter list";
    openChapter("认识分数");
    EXPECT_EQ(barX(), flownIn) << "the stage map";
    pupil.back();
    awaitScene<CategoryScene>();
    EXPECT_EQ(barX(), flownIn) << "the chapter list again";
    pupil.back();
    awaitNavigation();
    EXPECT_EQ(barX(), flownIn) << "the navigation again";
}

TEST_F(NavigationJourney, PackIsDownloadedPausedResumedAndDeletedOnAMobileNetwork) {
    // Set before signing in. On this network a second question comes after the offer, and it is
    // asked again when a paused pack goes on.
    host.setNetwork("4G");
    startSignedIn();
    openList();

    pupil.tap("chapter_11 > btn").waitFor("离线缓存").wait(1.3f).picture("stages-pack-offer");
    pupil.tap("继续下载").waitFor("运营商网络").wait(1.3f).picture("stages-pack-mobile");
    pupil.tap("停止下载").waitUntilGone("运营商网络");
    // Stopping at the question must leave no trace at the service.
    EXPECT_TRUE(service.actions("package").empty());

    // The video stalls after 20000 bytes, which keeps the pack half done for as long as the test
    // needs to see progress and pause it.
    service.addFault(Fault::stallAfter(20000).on(".mp4"));
    pupil.tap("chapter_11 > btn").tap("继续下载").waitFor("运营商网络").tap("继续下载");
    awaitPack(PACKAGE_DOWNLOADING);
    // The status can say downloading before any bytes have come, so the progress is awaited on its
    // own.
    pupil.waitUntil([&] { return pupil.look<ProgressTimer>("timer")->getPercentage() > 0; }, "some progress");
    pupil.picture("stages-pack-downloading");
    // The same button pauses a running pack, offers to go on with a paused one and opens the
    // details of a finished one.
    pupil.tap("chapter_11 > btn");
    awaitPack(PACKAGE_PAUSED);
    EXPECT_TRUE(pupil.sees("chapter_11 > progress_label"));

    service.clearFaults();
    pupil.tap("chapter_11 > btn").tap("继续下载").waitFor("运营商网络").tap("继续下载");
    awaitPack(PACKAGE_FINISHED);
    // The service is told of a resumed pack, not of a new one.
    EXPECT_EQ(service.actions("package").back().param("action"), "resume");
    EXPECT_FALSE(pupil.sees("chapter_11 > timer"));
    openChapter("认识分数");
    EXPECT_FALSE(Player::me()->getLocalStageVideo(1101).empty());
    pupil.back();

    pupil.tap("chapter_11 > btn").waitFor("文件名称：认识分数").wait(1.3f).picture("stages-pack-detail");
    pupil.tap("删除文件").waitFor("将无法离线学习").wait(1.3f).picture("stages-pack-delete");
    pupil.tap("确定删除");
    awaitPack(PACKAGE_NONE);
    EXPECT_TRUE(Player::me()->getLocalStageVideo(1101).empty());
}

TEST_F(NavigationJourney, PackStartsUnaskedOnWifiAndItsNameIsNoMarkup) {
    // Holds a bare angle bracket, an ampersand and a closing tag. Read as markup, part of the name
    // would vanish or break the text. It is also long enough to need more than one line.
    const std::string name = "a<b & 很长很长的章节名称</div>";
    editChapters([&](Json& chapters) { chapters.elements()[0].at("name") = name; });
    startSignedIn();
    openList();

    // Fails once, so the first tap ends with its dialog closing by itself and the second tap gets
    // the offer.
    service.addFault(Fault::status(503).on("package_info").once());
    pupil.tap("chapter_11 > btn");
    pupil.waitUntil([] { return VDirector::getInstance()->getCurrentScene()->isInForground(); },
                    "the dialog to give up");

    pupil.tap("chapter_11 > btn").tap("继续下载");
    awaitPack(PACKAGE_FINISHED);
    // The background grows in height with the wrapped name.
    EXPECT_GT(pupil.look("chapter_11 > name_bg")->scaleY(), 1);
    pupil.wait(4).picture("stages-chapters-long-name");
    pupil.tap("chapter_11 > btn").waitFor("文件名称：" + name).tap("删除文件").waitFor("确定删除" + name);
}

TEST_F(NavigationJourney, PackControlsFollowTheStatus) {
    startSignedIn();
    openList();
    // Sends the status event by hand, so that sizes and orders no real download would give can be
    // tried. The key names, "orign" among them, are those the event carries.
    const auto announce = [](PackageStatus status, std::int64_t done, std::int64_t total) {
        VEventDispatcher::getInstance()->dispatchEvent(
            "reset_download_status-11",
            {{"status", int{status}}, {"downloaded_size", done}, {"orign", {{"total_size", total}}}});
    };
    const auto percentage = [&] { return pupil.look<ProgressTimer>("timer")->getPercentage(); };
    pupil.wait(1);

    // 1 << 31 bytes are 2147483648, one more than a signed 32-bit number holds. Divided by 1048576
    // that is 2048.00M, and three times as much is 6144.00M, so a third is done.
    announce(PACKAGE_PAUSED, 1LL << 31, 3LL << 31);
    // A failure that comes without sizes must not wipe out the ones shown before.
    announce(PACKAGE_FAILED, 0, 0);
    EXPECT_EQ(pupil.read("progress_label"), "2048.00/6144.00M");
    EXPECT_NEAR(percentage(), 33.33, 0.01);

    // With a total of 0 there is nothing to divide by, and the progress stays at 0.
    announce(PACKAGE_PAUSED, 1023, 0);
    EXPECT_EQ(percentage(), 0);
    announce(PACKAGE_REQUESTING, 0, 0);
    EXPECT_FALSE(pupil.sees("progress_label"));
}

TEST_F(NavigationJourney, ChapterListRemembersItsPageUntilThatIsGone) {
    startSignedIn();
    openList();
    // This chapter is on page 2, so opening it makes the list remember that page.
    openChapter("期末总复习");
    pupil.back();
    EXPECT_EQ(page(), 2);

    restart();
    // Removes the third chapter until two are left, which fit on one page. The app has restarted
    // but still holds the longer list in its cache.
    editChapters([](Json& chapters) {
        while (chapters.size() > 2) chapters.eraseElement(2);
    });
    openList();
    EXPECT_EQ(page(), 2) << "the cached chapters are previewed";
    // First the cached tile is seen, then it goes when the fresh list arrives. The remembered page
    // 2 no longer exists by then, and the pager falls back to 1.
    pupil.waitFor("期末总复习").waitUntilGone("期末总复习");
    EXPECT_EQ(page(), 1);
}

TEST_F(NavigationJourney, PagerKeepsItsChaptersUntilItIsRebuilt) {
    editChapters([](Json& chapters) {
        // Adds chapters at the end, so that the one tapped below lies far back in the pager.
        for (const int id : {16, 17}) chapters.PushBack({{"id", id}, {"name", format("附录%d", id)}});
    });
    startSignedIn();
    openList();
    // Empties the player's list while the pager is on screen. Its tiles must go on working from
    // the chapters they were built with.
    Player::me()->editData("product_cates-101") = Json::array();
    openChapter("附录17");

    // Coming back builds the pages from the emptied list.
    pupil.back();
    awaitScene<CategoryScene>();
    // Swiping a pager without chapters must do no harm and bring up no tile.
    pupil.wait(1).drag(Vec2{1400, 500}, {500, 500}).wait(1);
    EXPECT_FALSE(pupil.sees("name_label"));
}

}  // namespace
}  // namespace qm::test
