// Notices that lead into the courses, and the grade families.

#include "data/player/Player.h"
#include "engine/io/UserDefaults.h"
#include "framework/VMessage.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/grade/family/NewCategoryItem.h"
#include "navigation/grade/family/NewStageScene.h"
#include "navigation/grade/family/NewSubNav.h"
#include "navigation/home/NoticePanel.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/StageScene.h"
#include "navigation/stages/chapters/CategoryDownloadFrag.h"
#include "navigation/stages/dialogs/StagePanel.h"
#include "tests/support/Road.h"
#include "ui/containers/VuiScrollView.h"

namespace qm::test {
namespace {

// Shared steps for the tests below. enterFamily brings a signed-in pupil to the map of chapter 11,
// and awaitMapOf polls shownChapter until the wanted map is up.
class FamilyJourney : public Road {
protected:
    // The flag has to be set before the product opens. Without it "grade_tip" comes up, as in the
    // test that calls openProduct itself and closes the tip by hand.
    void enterFamily() {
        startSignedIn();
        UserDefaults::getInstance()->setBool("is_show_sgrade_tip", true);
        openProduct("同步课堂");
        awaitMapOf(11);
    }

    void awaitMapOf(int chapter) {
        pupil.waitUntil([chapter] { return shownChapter() == chapter; }, "the map of " + std::to_string(chapter));
    }

    // The chapter is read from the intent of the current scene's "stage" fragment. Without such a
    // fragment the result is 0, which is no chapter used here, so a poll during a change of scene
    // simply goes on. There must be a current scene.
    static int shownChapter() {
        const auto* map = VDirector::getInstance()->getCurrentScene()->getFragmentByName("stage");
        return map ? map->intent["category_id"].asInt() : 0;
    }
};

TEST_F(FamilyJourney, ANoticeLeadsToAStageAndBackLeadsOutToTheExitReminder) {
    service.editContent("notices/notices", [](Json& notices) {
        notices.at("notice") = Json::parse(R"({"id": 1, "image": "{base}/files/notices/fractions.jpg",
            "target": "open_stage", "target_data": {"product_id": 101, "category_id": 11, "stage_id": 1101}})");
    });
    service.editContent("navigation/exit_remind", [](Json& reminders) {
        // The order matters: once the first entry is erased, index 0 is the entry that was second,
        // and that one gets the rate of 100. The list needs at least two entries.
        reminders.at("list").eraseElement(0);
        reminders.at("list").elements()[0].at("rate") = 100;
    });
    startSignedIn();
    restart();  // notices come with a day's second start

    // The notice's picture has its button drawn on, under the middle.
    pupil.waitFor("ad_1").wait(1.3f);
    pupil.tapAt(pupil.pointIn("ad_1", {0.5f, 0.3f}));
    awaitPanel<StagePanel>();
    // From here each back peels off one layer: the panel, the stage scene, the category scene,
    // then the navigation. The jump from the notice must therefore have built the whole path, not
    // just its last scene.
    pupil.back().wait(0.5f);
    EXPECT_EQ(awaitScene<StageScene>()->intent["category_id"], 11);
    pupil.back();
    awaitScene<CategoryScene>();
    pupil.back();
    awaitNavigation();

    pupil.back().waitFor("exit_remind").wait(3).picture("navigation-exit-reminder");
    pupil.tap("去评价").waitFor("谢谢你").tap("exit_remind > close");
    // The click reaches the service some time after the tap, so it is awaited before the next back
    // asks for the reminder again.
    pupil.waitUntil([&] { return service.actions("review_click").size() == 1; });
    pupil.back().waitFor("exit_remind");
    EXPECT_FALSE(pupil.sees("去评价"));
}

TEST_F(FamilyJourney, AReminderShownOnceOutlastsANoticeOverIt) {
    enterFamily();
    const Json reminder = Json::parse(R"({"id": 7, "time_limit": 1, "time_key": "rest", "title": "休息一下",
        "html": "<div fontSize=\"44\" textAlign=\"center\"><p>学了二十分钟，望一望窗外吧。</p></div>",
        "target": null, "button": {"name": "我知道了", "target": "close"}})");
    VMessage::getInstance()->dispatch("remind", reminder);
    pupil.waitFor("我知道了").wait(1).picture("family-stages-reminder");

    VMessage::getInstance()->dispatch("notice",
                                      Json{{"id", 8}, {"image", service.origin() + "/files/notices/mall.jpg"}});
    awaitPanel<NoticePanel>();
    pupil.wait(1.3f).back();
    // The reminder and the notice are both shown by a NoticePanel, so the type of the panel can't
    // tell which is on top. The scene_type in the intent can.
    EXPECT_EQ(awaitPanel<NoticePanel>()->intent["scene_type"], "remind");
    pupil.wait(0.5f).tap("我知道了").wait(0.5f);
    EXPECT_EQ(VDirector::getInstance()->getCurrentScene()->getCurrentPanel(), nullptr);

    VMessage::getInstance()->dispatch("remind", reminder);
    // The half second gives a reminder that wrongly opens again the time to appear. Checked at
    // once, the test could pass too early.
    pupil.wait(0.5f);
    EXPECT_EQ(VDirector::getInstance()->getCurrentScene()->getCurrentPanel(), nullptr) << "shown once already";
}

TEST_F(FamilyJourney, TheChapterOutlastsAChangeOfGroupAndANewSectionRestartsTheStack) {
    startSignedIn();
    openProduct("同步课堂");
    pupil.waitFor("grade_tip").wait(1.5f).picture("family-tip");
    pupil.tap("grade_tip > close");
    EXPECT_FALSE(pupil.sees("mark_logo"));
    // Chapter 13 is chosen because it isn't the one a product opens with (11), so finding it again
    // after the change of group shows that it was remembered.
    pupil.tap("item-13");
    awaitMapOf(13);

    pupil.tap("思维");
    awaitScene<NewSubNav>();
    pupil.wait(1).picture("family-products");
    pupil.scrollTo("group > 数学").tap("group > 数学");
    awaitMapOf(13);
    EXPECT_TRUE(pupil.look<NewCategoryItem>("item-13")->isCurrent());
    pupil.waitFor("mark_logo").wait(2).picture("family-stages");

    pupil.tap("grade").wait(1.3f).picture("family-grades");
    pupil.tap("change_version").wait(1.3f).picture("family-versions");
    // The panel closes on the choice, so it is opened once more to read the version name from a
    // newly shown panel.
    pupil.tap("晨光版").waitUntilGone("page_layout").tap("grade");
    EXPECT_EQ(pupil.read("version_name"), "晨光版");

    pupil.tap("初中").tap("八年级");
    awaitMapOf(21);
    pupil.waitFor("八年级");
    // A change of section must not pile a second family on top of the first: the stack stays at
    // two scenes, and back leads to a navigation that already shows the new section's courses.
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), 2);
    // The grade is stored by the service on its own time, so it is polled instead of compared
    // once.
    pupil.waitUntil([&] { return service.user()["sub_grade"] == "g8"; });
    pupil.tap("back").waitFor("初中化学");
}

TEST_F(FamilyJourney, AGradeKeepsTheGroupAndASectionOfOneGradeNeedsNoSecondTap) {
    enterFamily();
    pupil.tap("英语").tap("grade");
    EXPECT_FALSE(pupil.wait(1).sees("change_version"));
    pupil.tap("五年级");
    EXPECT_EQ(awaitScene<NewSubNav>()->intent["family_grade"], "g5");
    EXPECT_EQ(pupil.read("current_group"), "英语");

    // In contrast to the section above, where a grade had to be tapped too, the tap on the section
    // alone opens the map of chapter 31.
    pupil.tap("grade").tap("高中");
    awaitMapOf(31);
    EXPECT_EQ(Player::me()->getGradeSectionId(), 30);
}

TEST_F(FamilyJourney, TheMenuSnapsToItsRowsAndLeadsToAnotherFamily) {
    enterFamily();
    // Climbs from the current group's label to the scroll view around it. It searches anew on each
    // call, so no pointer is kept across a rebuilt menu. The climb has no other end, so the label
    // must lie inside a scroll view.
    const auto menu = [&] {
        auto* node = pupil.look("current_group");
        while (!dynamic_cast<VuiScrollView*>(node)) node = node->parent();
        return static_cast<VuiScrollView*>(node);
    };
    EXPECT_FALSE(pupil.sees("up"));
    const Vec2 onMenu = menu()->worldBounds().center();
    // A drag of 50 units is too short to reach the next resting place, so the menu must slide back
    // to 0. The tap on "down" below takes it to 120, its end, where "up" shows and "down" is gone.
    pupil.press(onMenu).moveTo(onMenu + Vec2{0, 50}, 0.5f).wait(0.3f).release().wait(0.5f);
    EXPECT_EQ(menu()->getScrollTop(), 0);

    pupil.tap("down").wait(0.5f).tap("英语").wait(1);
    EXPECT_EQ(menu()->getScrollTop(), 120);
    EXPECT_TRUE(pupil.sees("up") && !pupil.sees("down"));

    pupil.tap("假期乐园").waitFor("暑假");
    EXPECT_EQ(pupil.read("current_group"), "每日一练");
}

TEST_F(FamilyJourney, OnlyTheCurrentChapterOffersItsPack) {
    enterFamily();
    pupil.tap("item-12");
    EXPECT_FALSE(pupil.sees("item-11 > btn"));
    pupil.tap("item-12 > btn");
    EXPECT_EQ(awaitPanel<CategoryDownloadFrag>()->intent["category_id"], 12);
}

TEST_F(FamilyJourney, ALateOrFailedChapterLeavesTheShownMap) {
    enterFamily();
    // The fault stays until clearFaults, so a repeated request would fail as well. The toast marks
    // the moment when the failure has been handled and the map can be checked.
    service.addFault(demo::Fault::status(503).on("get_data"));
    pupil.tap("item-12").waitFor("toast");
    EXPECT_EQ(shownChapter(), 11);
    service.clearFaults();

    service.addFault(demo::Fault::hold().on("get_data"));
    // Chapter 13 is still loading when the pupil goes back to 11, so its reply arrives for a
    // choice that no longer holds.
    pupil.tap("item-13").waitFor("stage_loading").tap("item-11");
    service.clearFaults();
    // Waiting for the cache entry proves that the late reply did arrive. Without it the check
    // could pass merely because nothing had come yet. The extra half second lets a wrong switch of
    // maps show itself.
    pupil.waitUntil([] { return Player::me()->hasCache("stages-13"); }).wait(0.5f);
    EXPECT_EQ(shownChapter(), 11);
}

TEST_F(FamilyJourney, CachedChaptersAndStagesAreBothRefreshed) {
    enterFamily();
    pupil.back();
    // The edit comes after the first visit, so the new names can reach the screen only through a
    // fresh read on the second one. One chapter and one stage are renamed because each must be
    // refreshed.
    service.editContent("courses/primary_math", [](Json& product) {
        Json& chapter = product.at("chapters").elements()[0];
        chapter.at("name") = "新的一章";
        chapter.at("stages").elements()[0].at("name") = "新的一关";
    });
    openProduct("同步课堂");
    pupil.waitFor("认识分数").waitFor("新的一章").waitFor("新的一关");
}

TEST_F(FamilyJourney, AProductWithoutChaptersAsksForNoStages) {
    service.editContent("courses/primary_math", [](Json& product) { product.at("chapters") = Json::array(); });
    startSignedIn();
    openProduct("同步课堂");
    awaitScene<NewStageScene>();
    // Gives a stray request for stages a second to go out before the service's list of reads is
    // checked for being empty.
    pupil.wait(1);
    EXPECT_TRUE(service.reads("stages").empty());
    EXPECT_EQ(Player::me()->getProcess("pcates_v3-101"), -1);
}

}  // namespace
}  // namespace qm::test
