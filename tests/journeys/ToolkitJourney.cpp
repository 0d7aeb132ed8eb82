/*
 * Puts the interface widgets and effects through touches, drags, typing and failed downloads, and
 * takes pictures of the results. A style document written to the data folder is loaded before any
 * scene starts; the scenes then set its parameters, load nodes from it by key and find them again
 * by name. One scene builds a pager of scrolling lists and records which rows were chosen, the
 * other sets the remaining widgets side by side. The pictures are painted here and served by the
 * test service, so both their addresses and the colour of a given point are known.
 */
#include <cstring>
#include <numbers>

#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "tests/support/Journey.h"
#include "ui/buttons/VBubbleButton.h"
#include "ui/buttons/VLabelButton.h"
#include "ui/buttons/VSwitch.h"
#include "ui/buttons/VTabView.h"
#include "ui/containers/VDotPageNo.h"
#include "ui/containers/VLinearLayout.h"
#include "ui/containers/VPageLayout.h"
#include "ui/containers/VuiScrollView.h"
#include "ui/effects/AEnhance.h"
#include "ui/effects/AProgTo.h"
#include "ui/effects/ARollTo.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AStarLight.h"
#include "ui/effects/RotateLight.h"
#include "ui/overlays/ImagePreviewPanel.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"
#include "ui/style/Magician.h"
#include "ui/text/VTextField.h"

namespace qm::test {
namespace {

// Words such as {$title} are filled from the parameters set last before a load. The scenes and
// tests find nodes by the names given here, so a name changed in one place has to change in the
// others.
constexpr char kStyle[] = R"({"data": {
    "frame": [
        {"type": "scale9sprite", "framename": "title_new_box_s9.png", "w": 1680, "h": 940,
         "x": 0, "px": 0.5, "y": -30, "py": 0.5},
        {"type": "sprite", "framename": "boxt_title_bg.png", "x": 0, "px": 0.5, "y": 440, "py": 0.5, "children": [
            {"type": "label", "text": "{$title}", "fontname": "Arial-BoldMT", "fontsize": 56, "x": 310, "y": 72}]}],
    "pager_pos": {"x": 200, "y": -390, "py": 0.5},
    "pager_size": {"w": 1520, "h": 740},
    "dots_pos": {"px": 0.5, "y": -432, "py": 0.5},
    "row": {"type": "scale9sprite", "framename": "g_row_s9.png", "name": "row_{$id}", "w": 1480, "h": 200, "children": [
        {"type": "vimage", "url": "{$url}", "default": "anony.png", "name": "picture",
         "w": 168, "h": 168, "x": 116, "y": 100},
        {"type": "button", "name": "enlarge", "w": 168, "h": 168, "x": 116, "y": 100},
        {"type": "sprite", "framename": "g_gou.png", "x": 980, "y": 100,
         "condition": {"type": "yes", "value": "{$done}"}},
        {"type": "vabutton", "buttontype": "bm", "text": "确定", "name": "choose", "x": 1250, "y": 100}]},
    "shelf": [
        {"type": "rowlayout", "x": 960, "y": 60, "py": 0.5, "children": [
            {"type": "vabutton", "buttontype": "bs", "text": "确定"},
            {"type": "vabutton", "buttontype": "gm", "text": "取消", "margin_left": 40},
            {"type": "vabutton", "buttontype": "bm", "text": "确定", "name": "spent", "margin_left": 40},
            {"type": "bitmaplabel", "fontname": "white_font", "text": "0", "name": "score", "margin_left": 90}]},
        {"type": "sprite", "framename": "newversion_bg.png", "x": 1330, "y": -90, "py": 0.5, "children": [
            {"type": "progress", "framename": "newversion_bar.png", "name": "bar", "x": 340, "y": 18}]},
        {"type": "scale9sprite", "framename": "g_inner_box_s9.png", "name": "slot",
         "w": 660, "h": 96, "x": 560, "y": -90, "py": 0.5},
        {"type": "switch", "name": "switch", "x": 1060, "y": 240, "py": 0.5,
         "on": {"type": "button", "normal": "g_gou.png"}, "off": {"type": "button", "normal": "g_cha.png"}},
        {"type": "cloud", "framename": "g_cloud_3.png", "speed": 10, "x": 130, "y": -80, "py": 1, "zindex": -1}]
}})";

// Three pages of six rows need 18 picture addresses, ids 0 to 17; makeRow reads them with at(), so
// a shorter list throws.
constexpr int kPages = 3;
constexpr int kRowsPerPage = 6;
constexpr Color kSky = Color::hex(0x9FD8F5);

// A pie with one of its parts marked.
Image paintPie(int parts) {
    constexpr int kSide = 480;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Vec2 point = Vec2{x, y} - Size{kSide, kSide}.center();
            // Turns the angle into a count of parts, running clockwise from 0 at the top. With 4
            // parts, a point straight to the right of the centre gives 1, one below it 2 and one
            // to the left 3.
            const double part = (std::atan2(-point.x, point.y) / std::numbers::pi + 1) / 2 * parts;
            // The distance along the arc to the nearest cut, in pixels, so that cuts are equally
            // wide at every radius. With 4 parts, a point at 1.1 and radius 100 is about 16 pixels
            // away and is painted; at radius 20 it is about 3 away and belongs to the cut.
            const double fromCut = std::abs(part - std::round(part)) * 2 * std::numbers::pi / parts * point.length();
            const bool onPie = point.length() < 200 && fromCut > 4;
            // The marked part is the first one clockwise from the top, where the count is still
            // below 1.
            const Color color = Color::hex(!onPie ? 0xFFF8E6 : part < 1 ? 0xF2704B : 0xFFCF56);
            // Copies the colour's bytes straight into the row, which relies on Color having the
            // size and layout of one pixel of the image.
            std::memcpy(image.row(y) + x * sizeof color, &color, sizeof color);
        }
    }
    return image;
}

// A pager of lists whose rows come from the style file.
class AlbumScene : public VScene {
public:
    // The style is borrowed and has to outlive the scene, while the addresses become the scene's
    // own.
    AlbumScene(Magician* style, std::vector<std::string> urls) : style_(style), urls_(std::move(urls)) {}

    // Ids of the rows whose button was clicked, in order and with repeats, so a click too many
    // shows up in the tests.
    std::vector<int> chosen;

private:
    void willEnter() override {
        putVeil(kSky).in(root);
        // Parameters go in before the load, since the title is filled from them.
        style_->setParams({{"title", "认识分数"}});
        style_->loadChildren(root, "frame");

        auto* dots = put(VDotPageNo::create()).at(style_->getPos("dots_pos")).in(root);
        auto* pager = put(VPageLayout::create())
                          .at(style_->getPos("pager_pos"))
                          .sized(style_->getSize("pager_size"))
                          .named("pager")
                          .in(root);
        pager->lockDirection = true;
        // Both callbacks are in place before the pages are set and the first scroll is made, so
        // that whatever those calls report already reaches the lists and the dots.
        pager->pageLoadCallback = [this](Node* page, int number) { fillPage(page, number); };
        pager->pageChangedCallback = [dots](int current, int count, int) { dots->setPage(current, count); };
        pager->setPages(kPages);
        pager->scrollTo(1, false);
    }

    void fillPage(Node* page, int number) {
        const auto rows = VLinearLayout::create();
        // Pages count from 1 and ids from 0: page 2 gets (2 - 1) * 6 + 0 to 5, which is ids 6 to
        // 11.
        for (int row = 0; row < kRowsPerPage; ++row) rows->addChild(makeRow((number - 1) * kRowsPerPage + row), 16);

        auto* list = put(VuiScrollView::create()).sized(page->size()).named(format("list_%d", number)).in(page);
        // Lets the pager take sideways drags that begin on the list; without it a swipe over the
        // rows could not turn the page.
        list->yieldHorizontal = true;
        list->setBounceEnabled(true);
        // The height is taken after all rows are in. Six rows of 200 exceed the 740 of the page,
        // so the list has something to scroll.
        list->setInnerContainerSize({page->width(), rows->height()});
        put(rows).centeredIn(list->getInnerContainer());
    }

    RefPtr<Node> makeRow(int id) {
        const std::string& url = urls_.at(id);
        // These parameters are shared by the whole style, so each row sets its own just before
        // loading. The tick appears for ids 0, 3, 6 and so on.
        style_->setParams({{"id", std::to_string(id)}, {"url", url}, {"done", id % 3 == 0 ? "T" : "F"}});
        const auto row = style_->loadNode("row");
        constexpr char kText[] =
            "<div fontSize='42'>平均分成 %d 份，每份是 <span color='#ffe14d' fontSize='52'>1/%d</span>"
            "<p fontSize='34' color='#ffffffc0'>答对可得 <img file='ep_result_coins.png'/> 5</p></div>";
        // The number of parts is id + 2, the same sum the test uses for the pictures, so row 0
        // speaks of 1/2 beside a pie in two parts.
        putRichText(markup(kText, id + 2, id + 2), 720).anchored(anchor::kLeft).at(240, 100).in(row);
        row->child<VButtonBase>("choose")->clickCallback = [this, id] { chosen.push_back(id); };
        // The capture keeps its own copy of the address, so the click does not depend on the
        // reference taken above.
        row->child<VButtonBase>("enlarge")->clickCallback = [this, url] {
            put(ImagePreviewPanel::create(url)).named("preview").z(kOverlayZ).in(root);
        };
        return row;
    }

    Magician* style_;
    std::vector<std::string> urls_;
};

// The remaining widgets and effects, side by side.
class ShelfScene : public VScene {
public:
    explicit ShelfScene(Magician* style) : style_(style) {}

private:
    void willEnter() override {
        // The veil lies at -2 because the style puts its cloud at -1, which would vanish behind a
        // veil in front of it.
        putVeil(kSky).z(-2).in(root);
        style_->setParams({{"title", "控件一览"}});
        style_->loadChildren(root, "frame");
        style_->loadChildren(root, "shelf");
        root->find<VaButton>("spent")->setEnabled(false);
        root->find("score")->runAction(ARollTo::create(0.5f, 0, 120));
        root->find("bar")->runAction(AProgTo::create(0.5f, 65));
        // The field is centred in the "slot" node, so the shelf has to be loaded first.
        auto* field = put(VTextField::create("请输入密码", kRegularFont, 44))
                          .sized(600, 90)
                          .named("password")
                          .centeredIn(root->find("slot"));
        field->setPasswordEnabled(true);
        addButtons(middleY() + 240);
        addEffects(middleY() - 300);
    }

    void addButtons(float y) {
        auto* tabs = put(VTabView::create()).in(root);
        for (int i = 1; i <= 3; ++i) {
            const auto tab = VButton::create("g_dot3.png", "", "g_dot3_selected.png");
            tabs->addMenu(put(tab).at(200 + 110 * i, y).scaled(1.6f).named(format("tab_%d", i)).node(),
                          format("%d", i));
        }
        // The first tab is chosen once all three have been added under their keys.
        tabs->switchTo("1");
        put(VBubbleButton::create("m_bubble.png", "g_gem.png", "", "m_dot.png")).at(800, y).in(root)->setNumber(12);
        put(VLabelButton::create(putLabel("忘记密码？", 44).node())).at(1450, y).in(root);
    }

    void addEffects(float y) {
        put(RotateLight::create("ep_success_rotate1.png", 12)).at(420, y).scaled(0.3f).in(root)->startRotate(12);
        put(AStarLight::create("g_dot3_selected.png", "", false)).at(420, y).scaled(2.5f).in(root);
        put(AStarFlash::createWithParam({{780, y}, 1, 0, 0})).in(root);
        putSprite("g_coin.png").at(1140, y).in(root);
        put(AEnhance::create(0)).at(1140, y).in(root);
        putAvatar("").at(1500, y).in(root);
    }

    Magician* style_;
};

class FrameworkJourney : public Journey {
protected:
    FrameworkJourney() {
        launchWithoutScenes();
        // The style has to be on disk before the next line loads it from the same path.
        files::writeAtomically(dataPath("style.json"), kStyle);
        style = Magician::getInstance(dataPath("style.json"));
    }

    std::string servePie(int parts) {
        // One local file is overwritten for each pie, while the served name carries the number of
        // parts and so stays distinct. The service is given the contents read back, not the path.
        const std::string file = dataPath("pie.png");
        paintPie(parts).saveToFile(file);
        return service.addFile(format("pie_%d.png", parts), files::read(file).value());
    }

    Magician* style;
};

TEST_F(FrameworkJourney, StyledPagerOfListsAnswersEveryKindOfTouch) {
    std::vector<std::string> urls;
    for (int id = 0; id < kPages * kRowsPerPage; ++id) urls.push_back(servePie(id + 2));
    VDirector::getInstance()->startScene(makeRef<AlbumScene>(style, urls));
    const auto* album = awaitScene<AlbumScene>();
    const auto* pager = pupil.look<VPageLayout>("pager");
    const auto* list = pupil.look<VuiScrollView>("list_1");

    pupil.tap("row_1 > choose").wait(0.5f).picture("toolkit-pager");
    EXPECT_EQ(album->chosen, std::vector{1});
    // The point lies 26 units to the right of the centre of the 168-wide picture. A pie in two
    // parts has its marked half on that side, so the downloaded picture is there and the right way
    // round.
    EXPECT_EQ(pupil.colorAt(pupil.look("row_0 > picture")->toWorld({110, 84})), Color::hex(0xF2704B));

    // Drags that begin on a button scroll or swipe, and never click.
    pupil.drag("row_2 > choose", {-20, 300}).waitUntil([&] { return list->isAtRest(); });
    // The upward drag of 300 reaches the end of the list, and its 20 sideways are not enough to
    // turn the page.
    EXPECT_EQ(list->getScrollBottom(), 0);
    EXPECT_EQ(pager->getCurrentPage(), 1);
    // After that scroll row_1 lies outside the visible part of the list. A tap where its button
    // would be must not reach it, so the chosen ids below are unchanged.
    pupil.tapAt(list->find("row_1")->child("choose")->worldBounds().center());
    pupil.drag("row_4 > choose", {-700, -60}).wait(0.5f);
    EXPECT_EQ(pager->getCurrentPage(), 2);
    EXPECT_EQ(list->getScrollBottom(), 0);
    EXPECT_EQ(album->chosen, std::vector{1});

    // Row 6 is the first row of the second page, which shows that the swipe arrived where the page
    // number says.
    pupil.tap("row_6 > enlarge").waitFor("preview").wait(0.5f).picture("toolkit-preview");
    pupil.back().waitUntilGone("preview").tap("row_7 > choose");
    EXPECT_EQ(album->chosen, (std::vector{1, 7}));
}

TEST_F(FrameworkJourney, RemotePictureKeepsItsDefaultUntilADownloadSucceeds) {
    const std::string url = servePie(4);
    int loads = 0;
    // Each call adds an image with its own spinner to the stage, which then owns it. The counter
    // is shared by all of them and captured by reference.
    const auto addImage = [&] {
        const auto image = putRemoteImage(url, {200, 200}, "anony.png").at(screenCenter()).node();
        image->setLoading(putSprite("g_white_loading.png").named("spinner").node());
        image->loadedCallback = [&] { ++loads; };
        return put(image).in(stage());
    };

    service.addFault(demo::Fault::status(503).on("pie"));
    const auto* failed = addImage();
    EXPECT_TRUE(pupil.sees("spinner"));
    pupil.waitUntilGone("spinner");
    // After the failed download the spinner is gone and the first child is still the default
    // picture.
    EXPECT_EQ(static_cast<Sprite*>(failed->children().at(0).get())->getFrameName(), "anony.png");
    service.clearFaults();

    // One that is gone by the time the file arrives is not told.
    addImage()->removeFromParent();
    Stage::getInstance()->step(0);
    addImage();
    pupil.waitUntilGone("spinner");
    // Of three images one failed and one was removed early, so just the last reports a load.
    EXPECT_EQ(loads, 1);
}

TEST_F(FrameworkJourney, WidgetsWorkSideBySideWithTheSharedArt) {
    VDirector::getInstance()->startScene(makeRef<ShelfScene>(style));
    awaitScene<ShelfScene>();
    // The 0.75 s outlast the half second that the rolling score and the bar take, so the final
    // values can be read.
    pupil.tap("tab_2").tap("switch").tap("password").type("123456").wait(0.75f).picture("toolkit-widgets");
    EXPECT_TRUE(pupil.look<VButton>("tab_1")->isEnabled());
    EXPECT_TRUE(pupil.look<VSwitch>("switch")->getStatus());
    EXPECT_EQ(pupil.read("score"), "120");
    // The six typed digits may appear only as six stars.
    EXPECT_TRUE(pupil.sees("******"));
    EXPECT_FALSE(pupil.sees("123456"));
}

}  // namespace
}  // namespace qm::test
