#include "engine/render/ClipRect.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

class RendererTest : public ScreenTest {
protected:
    const DrawList& collect() {
        renderer.begin({1920, 1080}, {0, 0, 1920, 1080}, {1920, 1080});
        stage()->visit(renderer, {});
        return renderer.end();
    }

    Renderer renderer;
};

TEST_F(RendererTest, JoinsSpritesOfOneTextureAndDropsWhatCannotBeSeen) {
    addFrame("tile", Image(10, 10));
    for (int x = 50; x < 4000; x += 100) put(Sprite::createWithFrameName("tile")).at(x, 50).in(stage());
    put(Sprite::createWithFrameName("tile")).at(50, 50).opacity(0).in(stage());
    ASSERT_EQ(collect().batches.size(), 1u);
    EXPECT_EQ(collect().quads.size(), 19u);

    auto* cover = put(ColorLayer::create(kRed.withAlpha(254))).in(stage());
    EXPECT_EQ(collect().quads.size(), 20u);
    cover->setOpacity(255);
    EXPECT_EQ(collect().quads.size(), 1u);
}

TEST_F(RendererTest, GlobalZLiftsANodeOverLaterOnesAndOutOfItsClipping) {
    auto* clip = put(ClipRect::create({100, 100})).in(stage());
    put(ColorLayer::create(kGreen, 300, 300)).in(clip)->setGlobalZ(2);
    put(ColorLayer::create(kRed)).in(stage());
    EXPECT_TRUE(looksLike(pupil.colorAt({250, 250}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({350, 250}), kRed));
}

TEST_F(RendererTest, ClippingFollowsMirroringAndTheLetterbox) {
    Stage::getInstance()->setFrameSize({1000, 270});
    auto* clip = put(ClipRect::create({400, 400})).at(800, 100).scaled(-1, 1).in(stage());
    put(ColorLayer::create(kGreen, 9000, 9000)).at(-4000, -4000).in(clip);
    EXPECT_TRUE(looksLike(pupil.colorAt({410, 300}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({390, 300}), kBlack));
    EXPECT_TRUE(looksLike(pupil.colorAt({810, 300}), kBlack));

    clip->clipping = false;
    EXPECT_TRUE(looksLike(pupil.colorAt({10, 300}), kGreen));
    EXPECT_TRUE(looksLike(pupil.colorAt({-10, 300}), kBlack));
}

TEST_F(RendererTest, DrawsMoreQuadsThanOneCallCanIndex) {
    auto* ink = put(DrawNode::create()).in(stage());
    for (int i = 0; i < 17000; ++i) ink->drawDot({100, 100}, 1, kRed);
    ink->drawDot({500, 500}, 20, kGreen);
    EXPECT_TRUE(looksLike(pupil.colorAt({500, 500}), kGreen));
}

TEST_F(RendererTest, CapturesTheScreenToAFile) {
    put(ColorLayer::create(kBlue, 1920, 500)).in(stage());
    Image saved;
    ASSERT_EQ(captureScreen("screenshot.jpg"), dataPath("screenshot.jpg"));
    ASSERT_TRUE(saved.initWithFile(dataPath("screenshot.jpg")));
    EXPECT_TRUE(looksLike(saved.pixelAt(10, saved.getHeight() - 10), kBlue));
    EXPECT_EQ(captureScreen("no/such/folder.jpg"), "");
}

}  // namespace
}  // namespace qm::test
