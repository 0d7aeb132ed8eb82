/*
 * Puts each overlay on a running scene and checks what a pupil sees and whether a tap still
 * reaches what lies beneath. The fixture starts the director, then the scene, and places a
 * counting hit area on the scene's root; tests add an overlay above it and ask the shared counter
 * through a trial tap. Overlays animate, so most checks follow a wait long enough for them to
 * appear, settle or leave.
 */
#include "framework/VCustomPanel.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/ScreenTest.h"
#include "ui/overlays/ImagePreviewPanel.h"
#include "ui/overlays/Toasts.h"
#include "ui/overlays/VPopupLayer.h"

namespace qm::test {
namespace {

class Overlays : public ScreenTest {
protected:
    Overlays() {
        loadStartUpSheets();
        // The hooks give the director's toasts their boxes and fix the loading tip, so that a test
        // can look for its exact words.
        director->hooks = {
            .makeToast = makeToast, .makeTitledToast = makeTitledToast, .pickLoadingTip = [] { return "多读书"; }};
        director->createWorld();
        director->appFinishLoading();
        director->startScene(scene);
        putHitArea({400, 400}, [this] { ++tapsBeneath; }).at(200, 200).in(scene->root);
    }

    // A tap that missed the hit area would also count as blocked. That is why tests also expect a
    // false answer once the overlay is gone, which proves that the tap lands.
    bool blocksTouches() {
        tapsBeneath = 0;
        pupil.tapAt({50, 50});
        return tapsBeneath == 0;
    }

    VDirector* director = VDirector::getInstance();
    RefPtr<VScene> scene = makeRef<VScene>();
    int tapsBeneath = 0;
};

TEST_F(Overlays, LoadingPanelShowsLateAndBlocksOnlyWhenAsked) {
    auto* loading = put(LoadingPanel::create(true, true, false)).in(scene->root);
    // At 0.05 s the panel is still empty, and by 0.15 s it has its content, so a short load
    // flashes nothing.
    pupil.wait(0.05f);
    EXPECT_TRUE(loading->children().empty());
    pupil.wait(0.1f);
    EXPECT_TRUE(pupil.sees("spinner") && pupil.sees("多读书"));
    EXPECT_FALSE(blocksTouches());
    loading->removeTip();
    EXPECT_FALSE(pupil.sees("多读书"));
}

TEST_F(Overlays, BlockingOverlaysBlockFromTheStart) {
    // The vector's references keep each overlay alive after it leaves its parent, and each is
    // removed before the next is added, so that none answers for another.
    for (const auto& overlay : std::vector<RefPtr<Node>>{blockingSpinner(), ConnectionPanel::create(false),
                                                         VPopupLayer::create(kTransparent)}) {
        scene->root->addChild(overlay);
        EXPECT_TRUE(blocksTouches());
        overlay->removeFromParent();
    }
    EXPECT_FALSE(blocksTouches());
}

TEST_F(Overlays, ToastFitsItsContentAndLeavesByItself) {
    // Width does not grow evenly with the text: 4 characters give 811 and 17 give 1000, while 60
    // give no more than 1200.
    const std::pair<int, float> widths[] = {{4, 811}, {17, 1000}, {60, 1200}};
    for (const auto& [characters, width] : widths) {
        std::string text;
        for (int i = 0; i < characters; ++i) text += "好";
        const auto box = makeToast(text, kToastError);
        EXPECT_EQ(box->width(), width);
        EXPECT_GE(box->height(), 186);
        EXPECT_GT(box->child("logo")->bounds().x, 0);
    }
    // Text that comes as markup gets no icon of its own.
    EXPECT_EQ(makeToast("<p>好</p>", kToastError)->child("logo"), nullptr);

    toastSuccess("兑换成功");
    director->toast("第一", "一", 1);
    director->toast("任务完成", "<p>获得<span color=\"#FF0\">20</span>金币</p>", 1);
    pupil.wait(0.5f).picture("toasts");
    // The second titled toast has taken the first one's place, rather than waiting for it to end.
    EXPECT_FALSE(pupil.sees("第一"));
    pupil.wait(3.1f);
    EXPECT_TRUE(director->getWorldSky()->children().empty());
}

// A plain line stands beside its icon, and the two keep clear of the box's edges by as much on either side, however
// long the line is, up to one that wraps.
TEST_F(Overlays, ToastKeepsItsIconAndItsLineInsideTheBox) {
    for (const int characters : {1, 8, 14, 20, 40}) {
        for (const int type : {kToastError, kToastSuccess}) {
            std::string text;
            // Each fifth character is a comma, so 8 characters hold one, at index 4, and the
            // longer lines mix punctuation with words where they may wrap.
            for (int i = 0; i < characters; ++i) text += i % 5 == 4 ? "，" : "满";
            const auto box = makeToast(text, type);
            const Node* label = nullptr;
            for (const auto& child : box->children()) {
                if (dynamic_cast<const Label*>(child.get())) label = child.get();
            }
            // The bounds below dereference the label, so the test has to stop here without one.
            ASSERT_TRUE(label);
            const Rect icon = box->child("logo")->bounds(), line = label->bounds();
            const float left = icon.x, right = box->width() - line.right();
            SCOPED_TRACE(format("%d characters: %.0f left, %.0f right of %.0f", characters, left, right, box->width()));
            EXPECT_GE(left, 32);
            EXPECT_GE(right, 32);
            EXPECT_NEAR(left, right, 20);
            EXPECT_LT(icon.right(), line.x) << "the icon stands clear of the line";
            EXPECT_GE(line.y, 20);
            EXPECT_LE(line.top(), box->height() - 20);
        }
    }
}

TEST_F(Overlays, PreviewOfAPictureThatNeverLoadsStillCloses) {
    const auto panel = VCustomPanel::create();
    openPanel(panel);
    panel->root->addChild(ImagePreviewPanel::create(""));
    pupil.back();
    EXPECT_FALSE(pupil.sees("image_preview"));
    EXPECT_TRUE(panel->isActive()) << "the key was the preview's";
    pupil.back();

    scene->root->addChild(ImagePreviewPanel::create(""));
    // The blocked tap also closes the preview, so the same tap made again reaches the scene. The
    // order of these two lines matters.
    EXPECT_TRUE(blocksTouches());
    EXPECT_FALSE(blocksTouches());
}

TEST_F(Overlays, DialogKeepsOneTitleAndClosesItsPanel) {
    const auto panel = VCustomPanel::create();
    openTaggedPanel(scene, "task", panel, {{"stage_id", 7}});
    EXPECT_EQ(openTag(scene), "task");
    EXPECT_EQ(panel->intent["stage_id"], 7);

    auto* frame = addDialog<TinyTitleBox2>(panel, "晴岚屋");
    // The frame starts with no width and grows, so its title is read and its button tapped only
    // after the wait.
    EXPECT_EQ(frame->scaleX(), 0);
    frame->setTitle("", "选择学段", "Arial");
    pupil.wait(1.3f);
    // Reading the whole box gives the new title alone: setting a title replaces the one that the
    // dialog was created with.
    EXPECT_EQ(pupil.read("box"), "选择学段");
    pupil.tap("close");
    EXPECT_TRUE(scene->isInForground());
}

TEST_F(Overlays, ConfirmBoxActsOnlyWhenConfirmed) {
    int confirmed = 0;
    // One counter runs over both passes, so a total of 1 means that closing did not count and
    // confirming did. Either button takes the box away.
    for (const char* button : {"close", "confirm"}) {
        addConfirmBox(scene->root, {"清除缓存", "已下载的内容需要重新下载，确定清除吗？", [&] { ++confirmed; }});
        pupil.wait(1.3f).picture("confirm-box");
        pupil.tap(button);
        EXPECT_FALSE(pupil.sees("alert"));
    }
    EXPECT_EQ(confirmed, 1);
}

TEST_F(Overlays, PagedGridBuildsTilesInReadingOrderAndMovesItsDots) {
    // Three columns by two rows make 6 tiles a page: 6 tiles fill one page, 7 need a second, and
    // no tiles still count as one page.
    const Grid grid{.pageSize = {900, 600}, .columns = 3, .rows = 2, .firstTile = {150, 450}, .spacing = {300, 300}};
    EXPECT_EQ(std::tuple(grid.pageCount(0), grid.pageCount(6), grid.pageCount(7)), std::tuple(1, 1, 2));

    const auto makeTile = [](int tile) { return putLabel(format("tile%d", tile), 40).node(); };
    // The 11 tiles fill two pages, so the asked page 99 comes down to page 2, which holds the
    // remaining 5.
    auto* pager = putPagedGrid(grid, 11, makeTile, 99).at(500, 300).in(scene->root);
    int reportedPage = 0;
    pager->pageChangedCallback = [&](int page, int, int) { reportedPage = page; };
    auto* dots = putPageDots(pager).at(kMiddleX, 200).in(scene->root);
    // Tile 10 is the fifth on page 2, in the second column of the second row: 150 + 300 across and
    // 450 - 300 up.
    EXPECT_EQ(pupil.look("tile10")->position(), Vec2(450, 150));
    EXPECT_EQ(pager->getPageNode(2)->children().size(), 5);

    pupil.drag(Vec2{600, 600}, {1300, 600}).waitFor("tile0");
    EXPECT_EQ(reportedPage, 1);
    EXPECT_EQ(static_cast<Sprite*>(dots->children()[0].get())->getFrameName(), "g_dot_selected.png");
}

TEST_F(Overlays, MarkupShowsOutsideTextAsItIs) {
    // These characters mean something in markup. As an argument they must come out literally,
    // while the tags of the format itself still work.
    const std::string name = "<b>&\"";
    EXPECT_EQ(putRichText(markup("<p>%s%d</p>", name, 3), 800).node()->visibleText(), name + "3");
}

}  // namespace
}  // namespace qm::test
