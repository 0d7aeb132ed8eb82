/*
 * Drives a few small scenes and panels, defined here, through loading, covering, coming back and
 * leaving. The library scene needs a reply before it enters, so a held or failing "stages" request
 * decides what the pupil sees. Its panels open one another up to the reading scene, which then
 * covers it. The tests compare the screen with what the service was asked and what the host
 * tracked. The last two tests send requests themselves, to check who gets an answer and how app
 * time passes meanwhile.
 */
#include <chrono>
#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/Journey.h"
#include "tests/support/PlainSheet.h"

namespace qm::test {
namespace {

using demo::Fault;

constexpr Color kSky{110, 190, 235};

// Shared by the library scene and the tests. Its type, "stages", is the word by which the tests
// hold, fail and count the request.
RequestParams chapterRead() {
    return {{"type", "stages"}, {"category_id", 11}};
}

class ReadingScene : public VScene {
    void willEnter() override {
        putVeil({120, 185, 110}).in(root);
        putBoldLabel("正在阅读", 96).at(screenCenter()).in(root);
        putBackButton(this).at(1827, screenHeight() - 90).in(root);
    }
};

class BookPanel : public VPanel {
    void willEnter() override {
        auto* frame = addDialog<SmallTitleBox>(this, "晴岚屋");
        // The title comes from the intent given by the shelf panel. The first test looks for it
        // again after a return, so the intent has to survive being covered.
        putParagraph(format("要开始读《%s》吗？", intent["book"].asString()), 56, 1100).at(screenCenter()).in(frame);
        putButton("g_confirm", [] { openScene<ReadingScene>(); }).at(kMiddleX, middleY() - 355).in(frame);
    }
};

class ShelfPanel : public VPanel {
    void willEnter() override {
        auto* frame = addDialog<TitleBox>(this, "晴岚屋");
        const auto choose = [] { openPanel<BookPanel>({{"book", "小王子"}}); };
        onTap(putBoldLabel("小王子", 72).at(screenCenter()).named("book").in(frame), choose);
    }
};

class LibraryScene : public VScene {
    void willLoad() override {
        trackIn(this, "library_in");
        putVeil(kSky).in(root);
        addDependSheet("library");
        setLoading(LoadingPanel::create(true, false, true));
        // The last argument is true on a first load and false on a return. The first test counts a
        // single read over both.
        preloadBeforeEnter(this, chapterRead(), !isReturning());
    }

    void willEnter() override {
        // This sprite comes from the "library" sheet declared in willLoad, so it can't be drawn
        // before the scene enters.
        putSprite("library_mark.png").in(root);
        putBoldLabel("图书馆", 96).at(kMiddleX, screenHeight() - 110).in(root);
        putButton("g_confirm", [] { openPanel<ShelfPanel>(); }).at(screenCenter()).named("shelf").in(root);
    }

    void willExit() override { trackOut(this, "library_out", {{"time", secondsSinceIn(this)}}); }
};

class FrameworkJourney : public Journey {
protected:
    // The sheet is generated in a temporary folder, and that folder joins the search path before a
    // test opens the library scene, which asks for the sheet by its bare name.
    FrameworkJourney() {
        launchWithoutScenes();
        logIn();
        writePlainSheet(temporary.path("library"), "library_mark.png");
        FileUtils::getInstance()->addSearchPath(temporary.path());
    }
};

TEST_F(FrameworkJourney, SceneLoadsIsCoveredComesBackWithItsPanelAndIsLeft) {
    // The hold must be in place before the scene opens, or the reply could arrive before the
    // spinner is seen.
    service.addFault(Fault::hold().on("stages"));
    openScene<LibraryScene>();
    pupil.waitFor("spinner").picture("framework-loading");
    EXPECT_FALSE(pupil.sees("图书馆"));
    service.clearFaults();
    awaitScene<LibraryScene>();
    EXPECT_FALSE(pupil.sees("spinner"));

    pupil.tap("shelf").wait(1.3f).picture("framework-large-dialog");
    pupil.tap("book").wait(1.3f).picture("framework-small-dialog");
    pupil.tap("box > g_confirm");
    awaitScene<ReadingScene>();
    // Two frames pass before the check that the covered scene's sheet has left the frame cache.
    pupil.step(2);
    EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame("library_mark.png"), nullptr);

    pupil.back();
    awaitPanel<BookPanel>();
    pupil.waitFor("要开始读《小王子》吗？").back();
    awaitPanel<ShelfPanel>();
    pupil.back();
    EXPECT_FALSE(pupil.sees("box"));
    // Being covered and uncovered counts as neither leaving nor arriving: one read, one
    // "library_in" and no "library_out".
    EXPECT_EQ(service.reads("stages").size(), 1);
    EXPECT_EQ(host.tracked("library_in").size(), 1);
    EXPECT_TRUE(host.tracked("library_out").empty());

    pupil.back();
    EXPECT_EQ(host.toasts(), std::vector<std::string>{"再按一次退出晴岚屋"});
    EXPECT_FALSE(Stage::getInstance()->hasEnded());
    pupil.back().waitUntil([] { return Stage::getInstance()->hasEnded(); }, "the end of the app", 0.2f);
}

TEST_F(FrameworkJourney, SceneThatCannotLoadClosesWithTheError) {
    // Gives the failed scene something to fall back to, which the test then finds on screen.
    openScene<ReadingScene>();
    service.addFault(Fault::status(503).on("stages"));
    openScene<LibraryScene>();
    pupil.waitFor(kNetworkFailedMessage).wait(0.4f).picture("framework-error-toast");
    EXPECT_TRUE(pupil.sees("正在阅读"));
    // Entry is tracked in willLoad, before the reply, so a scene that fails to load still has to
    // track its exit.
    EXPECT_EQ(host.tracked("library_out").size(), 1);
}

TEST_F(FrameworkJourney, RequestBehindAnOverlayAnswersOnlyAnOpenScreen) {
    openScene<ReadingScene>();
    openPanel<ShelfPanel>();
    // The reference keeps the panel alive after back() closes it, because read() is called with it
    // once more.
    const RefPtr<VPanel> panel = awaitPanel<ShelfPanel>();
    int successes = 0;
    const auto read = [&] {
        preloadBehindOverlay(
            panel, chapterRead(), [&] { ++successes; }, {}, true);
    };

    service.addFault(Fault::status(503).on("act.php"));
    actBehindOverlay(panel, {{"type", "any"}}, [&](const Json&) { ++successes; });
    pupil.waitFor("toast");
    EXPECT_FALSE(pupil.sees("connection"));
    pupil.waitUntilGone("toast");

    service.addFault(Fault::hold().on("stages"));
    read();
    pupil.waitFor("connection > spinner").picture("framework-connection");
    service.clearFaults();
    pupil.waitUntilGone("connection");
    // A count of 1 also shows that the failed act above never ran its success callback.
    EXPECT_EQ(successes, 1);

    read();
    pupil.back();
    read();
    pupil.wait(1);
    EXPECT_EQ(successes, 1);
    // Three calls of read() make two requests. The second is sent but answered after the panel
    // closed, and the third finds it closed already, so neither adds a success.
    EXPECT_EQ(service.reads("stages").size(), 2);
}

TEST_F(FrameworkJourney, HeldReplyComesInAsItIsReleasedOnAnyMachine) {
    service.addFault(Fault::hold().on("stages"));
    bool answered = false;
    Player::me()->preload(
        chapterRead(), [&](auto&&...) { answered = true; }, this, true);
    pupil.wait(1);

    // However long the reply takes once released, the app's time waits for it.
    service.rewriteReplies(
        [](const demo::Request&, Json&) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    // The delay has to be installed first, since clearing the faults lets the held reply go.
    service.clearFaults();
    const double released = clock.seconds();
    pupil.waitUntil([&] { return answered; }, "the reply");
    // The reply costs 200 ms of real time but may cost the app's clock one frame. The half frame
    // on top allows for rounding and still rules out a second frame.
    EXPECT_LE(clock.seconds() - released, 1.5 * Pupil::kFrame);
}

}  // namespace
}  // namespace qm::test
