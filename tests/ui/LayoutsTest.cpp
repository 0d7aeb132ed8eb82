/*
 * Builds small trees of layouts and compares sizes and places with numbers worked out by hand. Row
 * and column tests read places through `cornerIn`; the waterfall and tile tests read the
 * children's own coordinates. The clip test instead draws on the stage and samples pixels, since
 * clipping shows only there.
 */
#include "engine/render/ColorLayer.h"
#include "tests/ui/WidgetTest.h"
#include "ui/containers/VClipToBoundsNode.h"
#include "ui/containers/VLinearLayout.h"
#include "ui/containers/VRowLayout.h"
#include "ui/containers/VTiledBackground.h"
#include "ui/containers/VWaterfallView.h"

namespace qm::test {
namespace {

using LayoutsTest = WidgetTest;

// The lower left corner of a node, seen from the layout's.
Vec2 cornerIn(const Node& layout, const Node& node) {
    // Going through world bounds gives the corner whatever the node's anchor is.
    return layout.toLocal(node.worldBounds().origin());
}

TEST_F(LayoutsTest, RowAlignsChildrenOnOneLine) {
    const struct {
        // The last case's 60 is no fraction but a distance: low's centre, 90 + 20 = 110, lies 60
        // above tall's, at 50.
        float firstAlign, secondAlign, height, firstY, secondY;
    } cases[] = {{0.5f, 0.5f, 100, 0, 30}, {0, 0, 100, 0, 0}, {0, 1, 140, 40, 0}, {0.5f, 60, 130, 0, 90}};
    for (const auto& expected : cases) {
        const auto row = VRowLayout::create();
        const auto tall = Node::create({50, 100});
        const auto low = Node::create({70, 40});
        row->addChild(tall, expected.firstAlign);
        row->addChild(low, expected.secondAlign, 10);
        EXPECT_EQ(row->size(), Size(130, expected.height));
        EXPECT_EQ(cornerIn(*row, *tall), Vec2(0, expected.firstY));
        EXPECT_EQ(cornerIn(*row, *low), Vec2(60, expected.secondY));

        tall->removeFromParent();
        row->resort();
        EXPECT_EQ(row->size(), low->size());
        // As the only child, low also loses its margin of 10.
        EXPECT_EQ(cornerIn(*row, *low), Vec2{});
    }
}

TEST_F(LayoutsTest, ColumnRealignsWhenAWiderChildJoins) {
    using enum VLinearLayout::Align;
    for (const auto& [align, narrowX] : {std::pair{LEFT, 0}, {CENTER, 100}, {RIGHT, 200}}) {
        const auto column = VLinearLayout::create(align);
        const auto narrow = Node::create({200, 50});
        const auto wide = Node::create({400, 60});
        column->addChild(narrow);
        // A null child still adds its margin: 50 + 30 + 10 + 60 = 150.
        column->addChild(nullptr, 30);
        column->addChild(wide, 10);
        EXPECT_EQ(column->size(), Size(400, 150));
        EXPECT_EQ(cornerIn(*column, *narrow), Vec2(narrowX, 100));
        EXPECT_EQ(cornerIn(*column, *wide), Vec2{});
    }
}

TEST_F(LayoutsTest, WaterfallStartsAColumnWhenOneIsFull) {
    const auto view = VWaterfallView::create();
    view->setDemension(0, 300);
    std::vector<Vec2> tops;
    for (const Size size : {Size{100, 120}, {150, 120}, {80, 120}, {90, 400}}) {
        tops.push_back(put(Node::create(size)).in(view)->position());
    }
    // The third node needs 120 where 60 is left, so it starts a column at 150, the width of the
    // widest node before it. The last is taller than the view and still gets a column, at 150 +
    // 80.
    EXPECT_THAT(tops, testing::ElementsAre(Vec2{0, 300}, Vec2{0, 180}, Vec2{150, 300}, Vec2{230, 300}));
    EXPECT_EQ(view->size(), Size(320, 300));
}

TEST_F(LayoutsTest, TilesRunAlongTheFramesShortSide) {
    addFrame("tall.png", 30, 100);
    addFrame("wide.png", 100, 30);
    addFrame("thin.png", 100, 1);

    const auto sideways = VTiledBackground::create(100, 0, "tall.png");
    // A side given as 0 comes from the frame.
    EXPECT_EQ(sideways->size(), Size(100, 100));
    EXPECT_EQ(sideways->children().back()->x(), 90);
    const auto upwards = VTiledBackground::create(0, 50, "wide.png");
    EXPECT_EQ(upwards->size(), Size(100, 50));
    EXPECT_EQ(upwards->children().back()->y(), 60);
    EXPECT_TRUE(VTiledBackground::create(0, 50, "thin.png")->children().empty());
}

TEST_F(LayoutsTest, NestedClipsShowOnlyWhatLiesInsideBoth) {
    constexpr Color kRed{255, 0, 0};
    auto* outer = put(VClipToBoundsNode::create({400, 400})).at(100, 100).in(stage());
    auto* inner = put(VClipToBoundsNode::create({400, 400})).at(200, 0).in(outer);
    // The layer starts at stage x -600, so only clipping can keep red from x 200.
    put(ColorLayer::create(kRed)).at(-900, 0).in(inner);
    EXPECT_EQ(pupil.colorAt({400, 300}), kRed);
    EXPECT_NE(pupil.colorAt({200, 300}), kRed);
    EXPECT_NE(pupil.colorAt({600, 300}), kRed);

    // The clips now span 100 to 500 and 700 to 1100: with no overlap, nothing may show in either.
    inner->setX(600);
    EXPECT_NE(pupil.colorAt({400, 300}), kRed);
    EXPECT_NE(pupil.colorAt({800, 300}), kRed);
}

}  // namespace
}  // namespace qm::test
