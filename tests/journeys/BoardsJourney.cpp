// The navigation screen, its choosers, product pages and help.

#include "community/board/BoardPanel.h"
#include "data/player/Player.h"
#include "engine/io/UserDefaults.h"
#include "framework/VMessage.h"
#include "navigation/grade/NavHelper.h"
#include "navigation/grade/NavOptionPanel.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/grade/SubNavScene.h"
#include "navigation/stages/CategoryScene.h"
#include "net/VDataRequest.h"
#include "products/phonics/PdStageScene.h"
#include "products/reading/DianDuScene.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "services/update/NewVersionPanel.h"
#include "tests/support/Road.h"
#include "ui/containers/VPageLayout.h"
#include "ui/containers/VuiScrollView.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

// Fixture for the journeys that start on the navigation screen. Its helpers read the scene or
// panel that is in front when they are called, so a test has to wait for the right one first.
class BoardsJourney : public Road {
protected:
    // Finds the pager by its node name, which the version chooser, the option chooser, the product
    // pages and the help share. One of them must be open. Pages count from 1.
    int shownPage() { return pupil.look<VPageLayout>("page_layout")->getCurrentPage(); }
    static int stackSize() { return VDirector::getInstance()->getStackSize(); }
    // Null when no panel lies over the scene, which is how the tests check that a panel has
    // closed.
    static VPanel* topPanel() { return VDirector::getInstance()->getCurrentScene()->getCurrentPanel(); }
    // Where the tip's picture lies over a board, hiding the tip changes nothing that is drawn there.
    void expectTheTipClearOfTheBoards() {
        Node* tip = pupil.look("thumbup_tip");
        const Node* waterfall = pupil.look<VuiScrollView>("scroll")->getInnerContainer()->children().front().get();
        std::vector<Rect> areas;
        // Keeps the part of each board that the tip covers. A tip from x 100 to 200 over a board
        // starting at 180 gives a strip 20 wide, while a board that merely touches the tip gives
        // width 0 and is left out.
        for (const auto& board : waterfall->children()) {
            const Rect area = board->worldBounds().intersection(tip->worldBounds());
            if (area.width > 0 && area.height > 0) areas.push_back(area);
        }
        // Steps the app again before reading each area, so the second call sees the screen after
        // the tip was hidden and not the frame from before.
        const auto colors = [&] {
            std::vector<Color> all;
            for (const Rect& area : areas) std::ranges::copy(pupil.step().colorsIn(area), std::back_inserter(all));
            return all;
        };
        const auto withTip = colors();
        tip->setVisible(false);
        const auto withoutTip = colors();
        // Shown again before the check, so that the rest of the test goes on with the scene as it
        // found it.
        tip->setVisible(true);
        EXPECT_EQ(withTip, withoutTip) << "the tip covers a board";
    }
    static void openEnvelopeByItself(int afterSecondsOnline) {
        // Changes the player's own copy of the pocket data, so it must run before the scene or
        // call that is to act on it. A duration of 0 is met at once, while 600 is still far off
        // for a pupil who has just signed in.
        Json& pocket = Player::me()->editData("pocket");
        pocket.at("auto_display") = true;
        pocket.at("activity").at("stage") = "open";
        pocket.at("activity").at("condition") = {{"type", "online"}, {"duration", afterSecondsOnline}};
    }
};

TEST_F(BoardsJourney, EverySectionHasItsBoards) {
    startSignedIn();
    pupil.wait(1).picture("navigation-primary");
    expectTheTipClearOfTheBoards();
    // The first entry spells out std::tuple so that the list's type can be deduced, and the second
    // can then be plain braces.
    for (const auto& [grade, board, picture] :
         {std::tuple{21, "初中化学", "navigation-junior"}, {31, "高中数学", "navigation-senior"}}) {
        // The grade changes at the service and in the player's copy alike. With one of them left
        // out, the old grade could come back from the other and the wrong section would be drawn.
        service.editUser([grade = grade](Json& user) { user.at("profile").at("grade_id") = grade; });
        Player::me()->editData("profile").at("grade_id") = grade;
        openScene<NavigationScene>({}, START_REPLACE);
        // The board's name shows that the new section is there, and the extra wait lets the
        // entrance finish before the picture is taken.
        pupil.waitFor(board).wait(1.5f).picture(picture);
    }
}

TEST_F(BoardsJourney, KeepsTryingWhenTheOnlySceneCannotLoad) {
    launchWithoutScenes();
    logIn();
    // Without once() the fault stays, so the retries fail as well until clearFaults() below.
    service.addFault(demo::Fault::status(503).on("get_data"));
    openScene<NavigationScene>();
    pupil.waitFor("toast");
    // There is no scene beneath to return to, so the one that failed to load has to stay on the
    // stack.
    EXPECT_EQ(stackSize(), 1);
    service.clearFaults();
    // Nothing is tapped after the faults are cleared. The boards can come only from the scene's
    // own retry.
    pupil.waitFor("小学数学");
}

TEST_F(BoardsJourney, ShowsCachedBoardsAtOnceAndFreshOnesAfterTheEntrance) {
    // Both values are stored before signing in, so that the app has a push device to report when
    // the navigation opens.
    UserDefaults::getInstance()->setString("push_channel", "demo");
    UserDefaults::getInstance()->setString("push_regid", "42");
    startSignedIn();
    // Edited after the first navigation has cached its boards, so cache and service now differ.
    // The first board gets a new name and the second a type the app does not know.
    service.editContent("navigation/sections", [](Json& sections) {
        sections.at("10").at("items").elements()[0].at("name") = "新数学";
        sections.at("10").at("items").elements()[1].at("board_type") = "unknown";
    });
    openScene<NavigationScene>({}, START_REPLACE);
    // Short enough to fall within the entrance, when the old name must still be on the boards.
    pupil.wait(0.9f);
    EXPECT_TRUE(pupil.sees("小学数学"));
    pupil.waitFor("新数学");
    // A board of unknown type is left out, and the boards beside it still appear.
    EXPECT_FALSE(pupil.sees("同步课堂"));
    // The navigation was opened twice, but the device is reported once.
    EXPECT_EQ(service.actions("set_push_device").size(), 1);
}

TEST_F(BoardsJourney, APressOnABoardOutlastsAFreshEntryThatChangesNothing) {
    startSignedIn();
    // Holds back the answer for the boards, so that after the restart the press lands on a cached
    // board while the fresh entry is still under way.
    service.addFault(demo::Fault::hold().on("navigation_v3"));
    restart();
    pupil.scrollTo("自然拼读").press(pupil.look("自然拼读")->worldBounds().center());
    service.clearFaults();
    // Idle alone could also be true before the request has gone out, so the wait asks for a
    // request that was made and a queue that is empty again.
    pupil.waitUntil([&] { return !service.requests("get_data").empty() && VDataRequest::getInstance()->isIdle(); },
                    "the fresh entry");
    pupil.wait(0.1f).release();
    // Opens only if the board that was pressed is still there to receive the release.
    awaitScene<PdStageScene>();
}

TEST_F(BoardsJourney, ABoardChangesItsVersion) {
    startSignedIn();
    pupil.tap("change_version").wait(1.3f).picture("navigation-versions");
    EXPECT_EQ(pupil.read("current"), "通用版");

    // Fails the first choice alone. The chooser stays open after the toast, and the next choice
    // goes through.
    service.addFault(demo::Fault::status(503).on("act").once());
    pupil.tap("晨光版").waitFor("toast");
    pupil.tap("next").tap("五四学制版").waitUntilGone("page_layout");
    awaitNavigation();
    EXPECT_EQ(pupil.read("change_version"), "五四学制版");
    pupil.tap("change_version");
    // The chooser reopens on the page that holds the chosen version, which was reached with one
    // tap on next.
    EXPECT_EQ(shownPage(), 2);
}

TEST_F(BoardsJourney, AnOptionIsRememberedAndOpensOverItsParentPages) {
    startSignedIn();
    openProduct("专项练习");
    // Starting without a choice gives the hint and leaves no chooser open, so it is opened afresh
    // below.
    pupil.tap("start").waitFor("开始前，请先选一个专项").waitUntilGone("toast");
    EXPECT_EQ(topPanel(), nullptr);

    openProduct("专项练习");
    // The path limits the search to nodes under the pager, so the same words elsewhere on the
    // screen are not tapped.
    pupil.tap("page_layout > 口算").tap("page_layout > 点读").wait(1).picture("navigation-options");
    pupil.tap("box > change_version").tap("青竹版");
    // Choosing a version leads back to the option panel. That it still has its version button, now
    // with the new name, shows that the option chosen before was kept.
    awaitPanel<NavOptionPanel>();
    EXPECT_TRUE(pupil.look("box > change_version") && pupil.sees("box > 青竹版"));

    pupil.tap("start");
    awaitScene<DianDuScene>();
    // The scene was started from a panel over the navigation, yet going back passes through
    // SubNavScene, which the pupil had not opened on the way in.
    pupil.back();
    awaitScene<SubNavScene>();
    pupil.back();
    awaitNavigation();
    EXPECT_EQ(topPanel(), nullptr);
}

TEST_F(BoardsJourney, ProductPagesKeepTheirGroupAndPage) {
    startSignedIn();
    openProduct("学习宝库");
    pupil.waitFor("current_group").wait(1).picture("navigation-products");
    EXPECT_EQ(pupil.read("current_group"), "上学期");
    // A swipe of 1000 to the left turns to page 2. The product there is not open yet, so tapping
    // it gives a toast and leaves the page as it was.
    pupil.drag(Vec2{1500, 500}, {500, 500}).tap("思维谜题").waitFor("思维谜题很快就和你见面");
    EXPECT_EQ(shownPage(), 2);

    pupil.tap("next_group").waitUntilGone("toast").picture("navigation-products-closed");
    // Another group starts on its own first page and does not take over page 2 from the group
    // before.
    EXPECT_EQ(shownPage(), 1);
    pupil.tap("数学闯关");
    EXPECT_EQ(awaitScene<CategoryScene>()->intent["product_id"], 101);
    pupil.back();
    // The pages come back with the second group, the one the pupil left from, and not with the
    // first.
    EXPECT_EQ(pupil.read("current_group"), "下学期");

    pupil.tap("back");
    awaitNavigation();
    // openProduct had to scroll sideways to reach the board, and that place must survive the
    // visit.
    EXPECT_GT(pupil.look<VuiScrollView>("scroll")->getScrollLeft(), 0);
}

TEST_F(BoardsJourney, JumpsStayWithinTheSectionAndAreMadeOnce) {
    startSignedIn();
    Json jump{{"target", "open_product"}, {"grade_id", 20}, {"type", "stage"}, {"product_id", 101}, {"parent_id", 7}};
    // The jump names grade 20 while the pupil is in section 10, so it is not followed and nothing
    // is tracked.
    awaitScene<NavigationScene>()->naviToTarget(jump, "");
    EXPECT_TRUE(host.tracked("nav_to").empty());

    jump.at("grade_id") = 10;
    openScene<NavigationScene>({{"open_target", jump}}, START_REPLACE);
    awaitScene<CategoryScene>();
    // The navigation, the product pages and the chapter list. The jump puts the page in between on
    // the stack too, so going back leads through it.
    EXPECT_EQ(stackSize(), 3);
    pupil.back().waitFor("current_group").back();
    awaitNavigation();
    // Coming back to the navigation runs it again with the same intent, and the jump must not be
    // made a second time.
    EXPECT_EQ(host.tracked("nav_to").size(), 1);

    openScene<NavigationScene>({{"target", "open_clan"}}, START_REPLACE);
    EXPECT_EQ(awaitPanel<BoardPanel>()->intent["from"], "ad");
}

TEST_F(BoardsJourney, TheEnvelopeWaitsForItsTimeAndSilencesNotices) {
    startSignedIn();
    openEnvelopeByItself(600);
    EXPECT_FALSE(NavHelper::autoShowPocket());

    openEnvelopeByItself(0);
    openScene<NavigationScene>({}, START_REPLACE);
    const auto* envelope = awaitPanel<QiangHongBaoPanel>();
    VMessage::getInstance()->dispatch("notice", Json{{"id", 1}});
    // Compares pointers, so another envelope panel in place of the first would fail as well.
    EXPECT_EQ(topPanel(), envelope);
    // The notice was used up while the envelope was open, so it does not pop up once the envelope
    // closes.
    EXPECT_FALSE(VMessage::getInstance()->hasMessage("notice"));
}

TEST_F(BoardsJourney, TheEnvelopeLeavesAForcedUpdateAlone) {
    startSignedIn();
    openEnvelopeByItself(0);
    // A scene that listens to nothing, so that the offer waits for the next one.
    openScene<VScene>({}, START_REPLACE);
    VMessage::getInstance()->dispatch("app_package", Json{{"version", "2.0"}, {"force_update", true}});
    openScene<NavigationScene>({{"reload_tag", "hongbao_reg"}}, START_REPLACE);
    // Gives the envelope, which is due at once, time to push itself forward before the top panel
    // is checked.
    pupil.wait(2);
    // The cast gives null both for no panel and for a panel of another type, so either one fails
    // the check.
    EXPECT_NE(dynamic_cast<NewVersionPanel*>(topPanel()), nullptr);
}

TEST_F(BoardsJourney, HelpTabsOpenOnTheirFirstPage) {
    startSignedIn();
    openMenuEntry("help");
    pupil.waitFor("picture").wait(1.5f).picture("navigation-help");
    pupil.tap("next").wait(1);
    EXPECT_EQ(shownPage(), 2);
    pupil.tap("next").wait(1).picture("navigation-help-earnings");
    pupil.tap("advance").wait(0.5f).picture("navigation-help-advanced");
    pupil.tap("basic");
    // The basic tab was left on a later page and must open on its first one again.
    EXPECT_EQ(shownPage(), 1);
    pupil.tap("close");
    EXPECT_EQ(topPanel(), nullptr);
}

}  // namespace
}  // namespace qm::test
