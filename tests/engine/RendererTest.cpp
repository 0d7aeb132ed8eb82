/*
 * Checks the renderer from two sides: what it puts in its draw list, and what ends up in the
 * picture. Tests of the first kind build a scene on the stage and pass it through the fixture's
 * own renderer with collect(), then count quads and batches or hand the list to the damage and
 * overdraw functions. Tests of the second kind sample colours in stage units or capture the
 * window's picture. Both read the same stage, so each change to a node shows up only in the next
 * collect() or capture.
 */
#include "engine/core/Random.h"
#include "engine/render/ClipRect.h"
#include "engine/render/ClipStencil.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Overdraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "engine/text/Label.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

class RendererTest : public ScreenTest {
protected:
    // Returns a reference to the list that end() hands out, so a test that compares two frames has
    // to copy the first before collecting the second.
    const DrawList& collect() {
        renderer.begin({1920, 1080}, {0, 0, 1920, 1080}, {1920, 1080});
        stage()->visit(renderer, {});
        return renderer.end();
    }

    Renderer renderer;
};

TEST_F(RendererTest, JoinsSpritesOfOneTextureAndDropsWhatCannotBeSeen) {
    addFrame("tile", Image(10, 10));
    // Forty tiles are placed, but those centred at 50 to 1850 are the 19 that reach into a 1920
    // wide view; the next, at 1950, begins at 1945. The transparent tile adds no quad either.
    for (int x = 50; x < 4000; x += 100) put(Sprite::createWithFrameName("tile")).at(x, 50).in(stage());
    put(Sprite::createWithFrameName("tile")).at(50, 50).opacity(0).in(stage());
    ASSERT_EQ(collect().batches.size(), 1u);
    EXPECT_EQ(collect().quads.size(), 19u);

    // At opacity 254 the tiles still show through, so the cover makes 20 quads. At 255 it hides
    // them all and is the only quad left.
    auto* cover = put(ColorLayer::create(kRed.withAlpha(254))).in(stage());
    EXPECT_EQ(collect().quads.size(), 20u);
    cover->setOpacity(255);
    EXPECT_EQ(collect().quads.size(), 1u);
}

TEST_F(RendererTest, GlobalZLiftsANodeOverLaterOnesAndOutOfItsClipping) {
    auto* clip = put(ClipRect::create({100, 100})).in(stage());
    // The point 250, 250 lies outside the 100 unit clip and under the later red layer, so green
    // there proves both effects of the global z. At 350 the green layer has ended.
    put(ColorLayer::create(kGreen, 300, 300)).in(clip)->setGlobalZ(2);
    put(ColorLayer::create(kRed)).in(stage());
    EXPECT_TRUE(looksLike(pupil.colorAt({250, 250}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({350, 250}), kRed));
}

TEST_F(RendererTest, ClippingFollowsMirroringAndTheLetterbox) {
    // The height sets the scale: 270 / 1080 is a quarter, so 1920 units take 480 pixels and leave
    // a bar of 260 on each side.
    Stage::getInstance()->setFrameSize({1000, 270});
    // Mirrored about its corner at 800, the clip covers 400 to 800 and not 800 to 1200.
    auto* clip = put(ClipRect::create({400, 400})).at(800, 100).scaled(-1, 1).in(stage());
    put(ColorLayer::create(kGreen, 9000, 9000)).at(-4000, -4000).in(clip);
    EXPECT_TRUE(looksLike(pupil.colorAt({410, 300}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({390, 300}), kBlack));
    EXPECT_TRUE(looksLike(pupil.colorAt({810, 300}), kBlack));

    // The content now reaches far beyond the stage on both sides, so black at -10 can only come
    // from the letterbox.
    clip->clipping = false;
    EXPECT_TRUE(looksLike(pupil.colorAt({10, 300}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({-10, 300}), kBlack));
}

TEST_F(RendererTest, DrawsMoreQuadsThanOneCallCanIndex) {
    auto* ink = put(DrawNode::create()).in(stage());
    // As one quad each, 17,000 dots have 68,000 corners, more than the 65,536 that 16-bit indices
    // can tell apart. The green dot comes last and stands elsewhere, so it shows only if the tail
    // of the list is drawn with the right corners.
    for (int i = 0; i < 17000; ++i) ink->drawDot({100, 100}, 1, kRed);
    ink->drawDot({500, 500}, 20, kGreen);
    EXPECT_TRUE(looksLike(pupil.colorAt({500, 500}), kGreen));
}

TEST_F(RendererTest, AThinLineKeepsItsWeightWhereverItFalls) {
    Stage::getInstance()->setFrameSize({960, 540});
    auto* ink = put(DrawNode::create()).in(stage());
    // At half size, a radius in units is the line's width in pixels.
    for (const float pixels : {0.5f, 1.f, 1.25f, 1.5f, 3.f}) {
        ink->clear();
        ink->drawSegment({100, 1060}, {300, 1060}, pixels, kWhite);
        // The shifts are in units, so they move the line by 0, a quarter and half a pixel.
        for (const float shift : {0.f, 0.5f, 1.f}) {
            ink->setY(shift);
            const Image picture = Window::getInstance()->capture();
            int light = 0;
            // Summing one column across the line gives its weight however it is spread over rows:
            // 3 pixels of white make 765, whether sharp or blurred. The line lies 20 units below
            // the top, near row 10, so 20 rows hold all of it.
            for (int y = 0; y < 20; ++y) light += picture.pixelAt(100, y).r;
            // No line is drawn finer than a pixel.
            EXPECT_NEAR(light, std::max(pixels, 1.f) * 255, 8) << pixels << " pixels, shifted by " << shift;
        }
    }
}

TEST_F(RendererTest, OnlyWhatChangedIsDamaged) {
    put(ColorLayer::create(kRed)).in(stage());
    auto* first = put(ColorLayer::create(kGreen, 10, 10)).at(45, 45).in(stage());
    put(ColorLayer::create(kBlue, 900, 900)).in(stage());
    const DrawList before = collect();
    EXPECT_TRUE(damagedAreas(before, collect()).empty());
    first->setPosition(1800, 1000);
    // Both the old and the new place are reported, the old one even though the blue layer lies
    // over it. Each box reaches one pixel past the layer's 10 units.
    EXPECT_EQ(damagedAreas(before, collect()), (std::vector<PixelBox>{{45, 45, 56, 56}, {1800, 1000, 1811, 1011}}));
}

TEST_F(RendererTest, HiddenAndClearPartsAreCutAwayWithoutChangingThePicture) {
    // Opaque on the left, glass in the middle and clear on the right.
    const Image pane = paintImage(1500, 900, [](int x, int) {
        return Color(0, 0, 255, x < 700 ? 255 : x < 900 ? 128 : 0);
    });
    addFrame("pane", pane);
    put(ColorLayer::create(kRed)).in(stage());
    // Centred at 955, the pane spans 205 to 1705: opaque to 905, glass to 1105, then clear. The
    // samples below stand 4 units to either side of these edges, where a cut in the wrong place
    // would show.
    auto* sprite = put(Sprite::createWithFrameName("pane")).at(955, 543).in(stage());

    const OpacityMap map(pane);
    const PixelBox frame[] = {{0, 0, 1920, 1080}};
    const DrawList lean = withoutOverdraw(collect(), frame, [&](const Texture&) { return &map; });
    int pixels = 0;
    for (const Quad& quad : lean.quads) pixels += reachOf(quad, frame[0]).area();
    // With perfect cuts only the 200 glass columns are painted twice. The limit allows 350, which
    // leaves room for cuts that are not exact but not for painting the red under the opaque part
    // or drawing the clear part.
    EXPECT_LT(pixels, 1920 * 1080 + 350 * 900);

    const Color glassOnRed{127, 0, 128};
    const auto expectAcross = [this](std::initializer_list<std::pair<float, Color>> samples) {
        for (const auto& [x, color] : samples) EXPECT_TRUE(looksLike(pupil.colorAt({x, 500}), color)) << x;
    };
    expectAcross({{201, kRed}, {209, kBlue}, {901, kBlue}, {909, glassOnRed}, {1101, glassOnRed}, {1109, kRed}});
    sprite->setScaleX(-1);
    expectAcross({{801, kRed}, {809, glassOnRed}, {1001, glassOnRed}, {1009, kBlue}, {1701, kBlue}, {1709, kRed}});
    // The image is still opaque at 1400, but the sprite no longer is, so the red beneath it must
    // not be cut away.
    sprite->setOpacity(128);
    expectAcross({{1400, glassOnRed}});
}

TEST_F(RendererTest, TheCanvasCatchesUpAfterAFrameThatWentStraightToTheWindow) {
    Window* window = Window::getInstance();
    ASSERT_TRUE(window->open({.width = 320, .height = 180, .headless = true, .gl = {8, 8, 8, 8, 24, 8}}));
    put(ColorLayer::create(kRed)).in(stage());
    // Sampling here paints the canvas red before the two frames that are only presented. If the
    // canvas were then updated with just the last change, the blue square, it would still be red
    // at 900, 500.
    EXPECT_TRUE(looksLike(pupil.colorAt({900, 500}), kRed));
    put(ColorLayer::create(kGreen)).in(stage());
    window->present();
    put(ColorLayer::create(kBlue, 100, 100)).in(stage());
    window->present();
    EXPECT_TRUE(looksLike(pupil.colorAt({900, 500}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({50, 50}), kBlue));
}

TEST_F(RendererTest, RepaintingChangesGivesThePictureOfPaintingAfresh) {
    addFrame("glass", paintImage(200, 200, [](int x, int y) { return Color(x, y, 200, x > y ? 160 : 0); }));
    const auto mask = Sprite::createWithFrameName("glass");
    Node* parents[] = {stage(), put(ClipRect::create({900, 700})).in(stage()),
                       put(ClipStencil::create(mask)).in(stage())};
    // The stencil's mask comes first and is disturbed like the rest, which changes the shape that
    // clips a third of the nodes. With it the list has 31 entries, so 30 is the last valid index.
    std::vector<Node*> nodes{mask};
    for (int i = 0; i < 30; ++i) {
        const RefPtr<Node> kinds[] = {Sprite::createWithFrameName("glass"), Label::create("字", "Arial", 150),
                                      ColorLayer::create({i * 8, 99, 0, i % 2 ? 255 : 99}, 700, 600)};
        nodes.push_back(put(kinds[i % 3]).in(parents[i / 10]));
    }
    const auto disturb = [&] {
        Node* node = nodes[Random::integer(0, 30)];
        switch (Random::integer(0, 5)) {
            case 0: return node->setVisible(!node->isVisible());
            case 1: return node->setZOrder(Random::integer(-2, 2));
            case 2: return node->setRotation(Random::real(0, 360));
            // Cases 3 to 5 all end here, so moves are the most frequent change.
            default: return node->setPosition(Random::real(0, 1000), Random::real(0, 800));
        }
    };

    Window* window = Window::getInstance();
    for (int round = 0; round < 20; ++round) {
        Stage::getInstance()->setFrameSize({320, 180});
        Image repainted;
        for (int step = 0; step < 10; ++step) {
            disturb();
            // Each capture builds on the one before, so a mistake in any of the ten steps can
            // remain in the last picture, the only one compared.
            repainted = window->capture();
        }
        // Changing the frame size and back makes the window paint the whole scene anew, giving a
        // picture that owes nothing to the earlier ones.
        Stage::getInstance()->setFrameSize({16, 9});
        window->capture();
        Stage::getInstance()->setFrameSize({320, 180});
        const Image afresh = window->capture();
        // Row 180 is one past the last, so this compares the whole picture, and exactly: even a
        // difference of one in a channel fails.
        ASSERT_TRUE(std::equal(afresh.row(0), afresh.row(180), repainted.row(0))) << round;
    }
}

TEST_F(RendererTest, CapturesTheScreenToAFile) {
    put(ColorLayer::create(kBlue, 1920, 500)).in(stage());
    Image saved;
    ASSERT_EQ(captureScreen("screenshot.jpg"), dataPath("screenshot.jpg"));
    ASSERT_TRUE(saved.initWithFile(dataPath("screenshot.jpg")));
    // Image rows run from the top, so the blue lower part of the stage is at the end of the file's
    // picture. The comparison is tolerant because JPEG is lossy.
    EXPECT_TRUE(looksLike(saved.pixelAt(10, saved.getHeight() - 10), kBlue));
    EXPECT_EQ(captureScreen("no/such/folder.jpg"), "");
}

}  // namespace
}  // namespace qm::test
