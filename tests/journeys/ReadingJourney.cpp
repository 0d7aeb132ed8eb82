/*
 * Drives the reading product through whole sessions: downloading the book, tapping areas for
 * sound, changing modes, turning pages, using the catalogue and settings, and leaving. Each test
 * prepares the demo service and the host, signs in, opens the product and acts through the pupil,
 * then checks the screen, the clips the host was asked for and the recorded events and requests.
 * The fixture keeps a cursor into the host's growing list of clips, and nextClips and
 * expectSilence both move it, so the order of those calls decides which clips a check sees.
 * Faults, network state and a replaced book have to be in place before the step that meets them.
 */
#include <gmock/gmock.h>

#include "base/Text.h"
#include "data/files/FileServer.h"
#include "demo/service/Zip.h"
#include "engine/io/Files.h"
#include "engine/render/MovieSprite.h"
#include "hosts/desktop/BuildPaths.h"
#include "products/reading/DianduPlayScene.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::Pair;

class ReadingJourney : public Road {
protected:
    // Keeps the waits for clips short. A test that needs a clip to outlast a page turn raises the
    // limit again.
    ReadingJourney() { host.clips.longestSeconds = 1; }

    // Taps no download prompt, so it suits a network that raises none or a book that is already on
    // the device.
    void openBook() {
        openProduct("英语点读");
        awaitScene<DianduPlayScene>();
    }

    void chooseMode(const std::string& button) { pupil.tap("btn_mode").tap(button); }
    // Each call taps the toggle once, so a second call with the same name puts the setting back.
    void flipSetting(const std::string& toggle) { pupil.tap("btn_set").tap(toggle).tap("box > close"); }

    // The id and the flags of each of the next clips that the host is asked for.
    std::vector<std::pair<int, int>> nextClips(std::size_t count) {
        // The wait is for the total, not for new arrivals: clips that were played since the last
        // call count at once.
        pupil.waitUntil([&] { return host.clips.played().size() >= heard_ + count; }, "more clips");
        std::vector<std::pair<int, int>> clips;
        // Moves the cursor past each clip it returns, so two calls never return the same clip.
        for (; count > 0; --count, ++heard_)
            clips.emplace_back(host.clips.played()[heard_].id, host.clips.played()[heard_].mode);
        return clips;
    }

    void expectSilence() {
        // Skips the clips not yet read, so a later nextClips starts with what is played from here
        // on.
        heard_ = host.clips.played().size();
        pupil.wait(4);
        EXPECT_EQ(host.clips.played().size(), heard_);
    }

    void serveBook(const std::string& zip) {
        // The counter gives each served book a file name of its own, book1.zip for the first.
        const std::string url = service.addFile(format("book%d.zip", ++booksServed_), zip);
        // The shelf's first product is pointed at the new file, which has to happen before the
        // product is opened.
        service.editContent("reading/shelf",
                            [&](Json& shelf) { shelf.elements()[0].at("files").elements()[0].at("url") = url; });
    }

private:
    std::size_t heard_ = 0;
    int booksServed_ = 0;
};

TEST_F(ReadingJourney, APupilDownloadsTheBookAndReadsItInEveryMode) {
    host.setNetwork("4G");
    startSignedIn();
    openProduct("英语点读");
    pupil.waitFor("继续下载").wait(1.3f).picture("reading-no-wifi");
    EXPECT_TRUE(service.requests("book.zip").empty());
    // Set before the confirming tap, the hold keeps the download at its first figure long enough
    // to be seen; clearing the faults lets it run on.
    service.addFault(demo::Fault::hold().on("book.zip"));
    pupil.tap("confirm").waitFor("0.00M/").picture("reading-download");
    service.clearFaults();
    awaitScene<DianduPlayScene>();
    EXPECT_EQ(host.tracked("diandu_download_end").at(0)["action"], "finished");
    EXPECT_EQ(pupil.read("page_no_label"), "2/9");

    pupil.tap("track_2");
    // The second number shows a clip's place in a run. In the values expected in this test a lone
    // clip has 0, the first of a run 2, those between 3 and the last 1.
    EXPECT_THAT(nextClips(1), ElementsAre(Pair(2, 0)));
    EXPECT_THAT(host.clips.played()[0].path, EndsWith("diandu-403/unit1.mp3"));
    EXPECT_DOUBLE_EQ(host.clips.played()[0].start, 2.8);
    EXPECT_DOUBLE_EQ(host.clips.played()[0].end, 5);
    pupil.wait(0.5f).picture("reading-book");
    EXPECT_EQ(pupil.read("translate"), "早上好，莉莉！");
    EXPECT_EQ(pupil.look("selection")->position(), pupil.look("track_2")->position());
    pupil.waitUntilGone("translate").waitUntilGone("selection");

    pupil.tap("btn_mode").wait(0.7f).picture("reading-modes");
    pupil.tap("btn_liandu");
    EXPECT_THAT(nextClips(2), ElementsAre(Pair(1, 2), Pair(2, 3)));
    // The same clip ended at 5 when it was tapped alone; within a run it goes on to 5.3.
    EXPECT_DOUBLE_EQ(host.clips.played().back().end, 5.3);
    // Clips 1 and 2 are already read, so seven more end with 9. By then the book has turned from
    // 2/9 to 4/9 without a tap.
    EXPECT_EQ(nextClips(7).back().first, 9);
    EXPECT_EQ(pupil.read("page_no_label"), "4/9");

    chooseMode("btn_fudu");
    pupil.tap("track_11");
    // Clips of the earlier run may still lie ahead of the cursor, so they are read off until the
    // tapped one turns up.
    while (nextClips(1)[0].first != 11) {
    }
    // The pause has to fall after the round's last clip has stopped and before the next round
    // starts.
    pupil.waitUntil(
        [&] { return host.clips.state() != AudioTrackState::Playing && host.clips.played().back().id == 12; });
    pupil.tap("switch_play_pause");
    expectSilence();
    pupil.picture("reading-repeat");
    pupil.tap("switch_play_pause");
    // Clips 9 to 12 make up one round. Paused after 12, play goes on with 9, and the fifth clip
    // shows the round starting over.
    EXPECT_THAT(nextClips(5), ElementsAre(Pair(9, 2), Pair(10, 3), Pair(11, 3), Pair(12, 1), Pair(9, 2)));

    // The page's next round is already waiting when the mode changes.
    pupil.tap("btn_mode").wait(0.7f);
    // The mode buttons are already open here, so a single tap is enough to hit the gap after clip
    // 12.
    pupil.waitUntil(
        [&] { return host.clips.played().back().id == 12 && host.clips.state() == AudioTrackState::Completed; });
    pupil.wait(0.2f).tap("btn_diandu");
    expectSilence();

    pupil.tap("btn_catelog").wait(0.3f).picture("reading-catalogue");
    EXPECT_EQ(pupil.read("page_no_label"), "1/1");
    // The mark and the title share a parent, which places the mark in that title's row.
    EXPECT_EQ(pupil.look("current_item_mark")->parent(), pupil.look("In the forest")->parent());
    pupil.tap("Let's jump");
    EXPECT_EQ(pupil.read("page_no_label"), "8/9");
    EXPECT_GT(pupil.look<MovieSprite>("page_6")->getFrameCount(), 1);

    pupil.tap("btn_set").tap("switch_track_area").tap("switch_explain").picture("reading-settings");
    pupil.tap("box > close").step();
    EXPECT_EQ(pupil.findAll("border").size(), 8);
    pupil.picture("reading-areas");

    // The book ends with its last clip.
    chooseMode("btn_liandu");
    EXPECT_EQ(nextClips(8).back().first, 32);
    expectSilence();
    pupil.tap("btn_back");
    EXPECT_EQ(host.tracked("diandu_play_out").at(0)["name"], "英语点读");

    // Counted before the restart, so that the check at the end can tell a book read from the
    // device from one fetched again.
    const auto downloads = service.requests("book.zip").size();
    restart();
    openBook();
    // Each page comes with its areas once its picture is decoded.
    pupil.tap("track_1").waitUntil([&] { return pupil.findAll("border").size() == 8; }, "the areas of both pages");
    pupil.wait(0.5f);
    // The explanation was switched off before the restart, so its absence now shows that the
    // setting was kept.
    EXPECT_FALSE(pupil.sees("translate"));
    EXPECT_EQ(service.requests("book.zip").size(), downloads);
    EXPECT_EQ(host.tracked("diandu_download_start").size(), 1);
}

TEST_F(ReadingJourney, TheTranslationGoesWithItsPage) {
    // The waits below add up to 1.1 s, so under the fixture's limit of 1 the clip would be over
    // before the page is turned back.
    host.clips.longestSeconds = 10;
    startSignedIn();
    openBook();
    // The clip lasts 2.2 s.
    pupil.tap("track_2").wait(0.3f);
    EXPECT_EQ(pupil.read("translate"), "早上好，莉莉！");

    pupil.drag("page_layout", {-900, 0}).wait(0.4f);
    EXPECT_EQ(pupil.read("page_no_label"), "4/9");
    pupil.picture("reading-turned");
    EXPECT_FALSE(pupil.sees("translate"));

    pupil.drag("page_layout", {900, 0}).wait(0.4f);
    EXPECT_EQ(pupil.read("page_no_label"), "2/9");
    // The translation was hidden with its page, not dropped: the clip is still running when the
    // page returns.
    EXPECT_EQ(pupil.read("translate"), "早上好，莉莉！");
}

TEST_F(ReadingJourney, TheBackKeyCancelsTheDownloadAndLeavesTheSettingsAlone) {
    host.setNetwork("4G");
    startSignedIn();
    openProduct("英语点读");
    pupil.waitFor("继续下载").back();
    awaitNavigation();
    EXPECT_EQ(host.tracked("diandu_download_end").at(0)["action"], "cancel");

    // On Wifi the book opens without the prompt, which openBook would not answer.
    host.setNetwork("Wifi");
    openBook();
    flipSetting("switch_repeat");
    // Back leaves the settings without taking over the changed switch, so the translation still
    // shows below. The repeat switch was confirmed with the close button and does hold.
    pupil.tap("btn_set").tap("switch_explain").back().tap("track_3");
    EXPECT_THAT(nextClips(3), ElementsAre(Pair(3, 0), Pair(3, 0), Pair(3, 0)));
    EXPECT_TRUE(pupil.sees("translate"));
    flipSetting("switch_repeat");
    expectSilence();
    EXPECT_FALSE(pupil.sees("selection"));

    // Back closes what is open over the book before it leaves the book.
    pupil.tap("btn_mode").wait(0.7f).back().wait(0.7f);
    EXPECT_FALSE(pupil.sees("btn_liandu"));
    pupil.tap("btn_catelog").wait(0.3f).back().wait(0.5f);
    EXPECT_FALSE(pupil.sees("catelog_layer"));
    // Two uses of Back have closed the modes and the catalogue, and the book is still the current
    // scene; the third one leaves it.
    EXPECT_NE(dynamic_cast<DianduPlayScene*>(VDirector::getInstance()->getCurrentScene()), nullptr);
    pupil.back();
    awaitNavigation();
}

TEST_F(ReadingJourney, AFailedDownloadAndADamagedBookCanBeFetchedAgain) {
    startSignedIn();
    service.addFault(demo::Fault::status(503).on("book.zip"));
    openProduct("英语点读");
    pupil.waitFor("音频和图片下载失败，请点击重试").wait(0.5f).picture("reading-download-failed");
    // The fault must be gone before the tap on the notice, or the retry would fail as well.
    service.clearFaults();
    pupil.tap("notice_bg");
    awaitScene<DianduPlayScene>();
    pupil.back();

    // The text breaks off inside an array and cannot be parsed, so the next opening finds a book
    // that is present but unreadable.
    files::writeAtomically(FileServer::getInstance()->getGroupPath("diandu-403") + "book.json", "{\"bookpage\": [");
    awaitNavigation();
    openProduct("英语点读");
    pupil.waitFor("课本文件已损坏，请重新下载");
    awaitNavigation();
    openBook();
    // The page is decoded off the main thread, and its areas come with it.
    pupil.waitFor("track_1");
}

TEST_F(ReadingJourney, NamesThatLeaveTheBookCountAsMissingAndALongCatalogueTurnsPages) {
    // A full path to a picture that does exist outside the book. If the page is missing below, it
    // is because of its name and not because there is no such file.
    const std::string picture = buildPaths::demoFiles() + "/reading/book/bookshow/page1.jpg";
    // The sound's name climbs out of the book's folder and back in, to a file that the zip really
    // holds, and must still count as missing. The area has no left or top and gives one number as
    // text, yet it can be tapped.
    const Json area{{"track_id", 1},
                    {"track_right", "1"},
                    {"track_bottom", 0.5},
                    {"mp3name", "../diandu-403/a.mp3"},
                    {"track_genre", "甲"}};
    Json items = Json::array();
    // Lessons 0 to 24 point to page index 0 and lessons 25 to 29 to index 2, so the last lesson of
    // the first page is well down the list.
    for (int i = 0; i < 30; ++i) {
        items.PushBack({{"unit", format("Unit %d", i / 10)},
                        {"title", format("Lesson %d", i)},
                        {"page", i + 1},
                        {"pageindex", Json::array({i < 25 ? 0 : 2})}});
    }
    const Json pages = Json::array({Json{{"page_name", "a.jpg"}, {"track_info", Json::array({area})}},
                                    Json{{"page_name", picture}}, Json{{"page_name", "a.jpg"}}});
    const Json book{{"bookpage", pages}, {"bookaudio", Json{{"bookitem", items}}}};
    serveBook(
        demo::makeZip({{"book.json", book.dump()}, {"hiq/a.jpg", files::read(picture).value()}, {"a.mp3", "sound"}}));

    startSignedIn();
    openBook();
    pupil.tap("track_1").waitFor("甲");
    // The tap still brings up the area's text; just the clip is left out.
    EXPECT_TRUE(host.clips.played().empty());
    EXPECT_FALSE(pupil.sees("page_1"));

    pupil.tap("btn_catelog");
    // The catalogue opens where its mark is. Of the 25 lessons on the current page the last one,
    // 24, gets it, and that is on the second catalogue page.
    EXPECT_EQ(pupil.read("page_no_label"), "2/2");
    EXPECT_EQ(pupil.look("current_item_mark")->parent(), pupil.look("Lesson 24")->parent());
    pupil.drag("catelog_layout", {700, 0}).waitFor("Lesson 0");
    EXPECT_EQ(pupil.read("page_no_label"), "1/2");
    pupil.tap("catelog_layer > close").waitFor("page_mode_label");
    pupil.drag("page_layout", {-700, 0}).waitFor("page_2");
    EXPECT_EQ(pupil.read("page_no_label"), "3/3");
}

}  // namespace
}  // namespace qm::test
