/*
 * Paints a few small pictures in code, lays out one stage full of nodes that use them, and
 * compares colours in the drawn frame with those worked out by hand. The helpers place their nodes
 * around a given point and queue world points with the colour due there; the test runs them all,
 * lets time pass and then reads the queue. A layer put in first covers the stage, so a point where
 * nothing may be drawn has a known colour too. The GIF and the particles change over time, so the
 * test checks them itself.
 */
#include "engine/render/ClipRect.h"
#include "engine/render/ClipStencil.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/MovieSprite.h"
#include "engine/render/NineSlice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Put.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

constexpr Color kNight = Color::hex(0x24384F), kCream = Color::hex(0xFFF4DC), kOrange = Color::hex(0xF59A2E),
                kLeaf = Color::hex(0x6CC24A), kSky = Color::hex(0x4AB3E8), kBerry = Color::hex(0xE8556D);

// One exhibit for each thing that the engine draws. Each notes the points at which a fault would show.
class EngineJourney : public ScreenTest {
protected:
    EngineJourney() {
        const auto fromCenter = [](int x, int y) { return std::hypot(x - 99.5f, y - 99.5f); };
        // Turns the distance inside a shape into alpha, so that an edge fades over one pixel: 0.5
        // inside gives 127, 1 or more gives 255, outside gives 0.
        const auto edge = [](float inside) { return static_cast<int>(std::clamp(inside, 0.f, 1.f) * 255); };
        // Top left, top right and bottom differ in colour, so a flip or a turn shows at a single
        // point.
        addFrame("ball", paintImage(200, 200, [&](int x, int y) {
                     return (y >= 100 ? kCream : x < 100 ? kBerry : kSky).withAlpha(edge(100 - fromCenter(x, y)));
                 }));
        addFrame("ring", paintImage(200, 200, [&](int x, int y) {
                     return kOrange.withAlpha(edge(22 - std::abs(fromCenter(x, y) - 78)));
                 }));
        // The corners curve within the outer 40 pixels, of which the outer 12 are orange;
        // stretched whole instead of sliced, the border would come out far too wide.
        addFrame("panel", paintImage(120, 120, [&](int x, int y) {
                     const float out = std::hypot(x - std::clamp(x, 40, 79), y - std::clamp(y, 40, 79));
                     return (out > 28 ? kOrange : kCream).withAlpha(edge(40 - out));
                 }));
        addFrame("stripes", paintImage(300, 60, [](int x, int) { return std::array{kLeaf, kSky, kBerry}[x / 100]; }));
        put(ColorLayer::create(kNight)).in(stage());
    }

    void caption(const std::string& text, Vec2 under) {
        put(Label::create(text, "Arial", 32)).at(under.x, under.y - 150).in(stage());
    }
    void expectColor(Vec2 point, Color color) { probes.emplace_back(point, color); }

    void addText() {
        auto* panel = put(NineSlice::create("panel", {1760, 330})).at(960, 760).in(stage());
        // The panel's left edge is at 960 - 880 = 80, so 85 lies in the 12-wide border and 100
        // past it. The third point is 3 in from both sides of a corner, outside its curve.
        expectColor({85, 760}, kOrange);
        expectColor({100, 760}, kCream);
        expectColor({83, 598}, kNight);

        auto* title = put(Label::create("Quillmoor 的二维引擎 🎨", "Arial-BoldMT", 72)).at(960, 1000).in(stage());
        title->enableOutline(kBerry, 5);
        title->enableShadow(kBlack.withAlpha(120), {0, -6});

        auto* prose =
            put(Label::create("把一个蛋糕🎂平均分成四份，每份是它的四分之一。小明吃了其中的三份，还剩下几分之几？"
                              "Words wrap between spaces, never in the middle.",
                              "Arial", 44))
                .at(480, 165)
                .tinted(kNight)
                .in(panel);
        prose->setDimensions(820);
        EXPECT_EQ(prose->getLineCount(), 4);
        put(Label::create("∀x∈ℝ：x² ≥ 0，√2 ≈ 1.414\n1 ÷ 3 = 0.3\u0307，∠A ≅ ∠B，π ∉ ℚ\n2H₂ + O₂ → 2H₂O", "Symbola.ttf",
                          52))
            .at(1330, 165)
            .tinted(kNight)
            .in(panel);
    }

    void addSprites(Vec2 at) {
        caption("图片：翻转、旋转、半透明", at);
        put(Sprite::createWithFrameName("ball")).at(at - Vec2{130, 0}).scaled(0.6f).in(stage())->setFlippedX(true);
        put(Sprite::createWithFrameName("ball")).at(at).scaled(0.6f).rotated(90).in(stage());
        put(Sprite::createWithFrameName("ball")).at(at + Vec2{130, 0}).scaled(0.6f).opacity(128).in(stage());
        // The flip brings the sky quarter to the left, and the clockwise turn brings berry to the
        // right. The last is cream at 128/255 over night: its red is 36 + 219 * 128/255, about
        // 146, or 0x92.
        expectColor(at + Vec2{-160, 20}, kSky);
        expectColor(at + Vec2{20, 20}, kBerry);
        expectColor(at + Vec2{130, -20}, Color::hex(0x929696));
    }

    void addNestedScissors(Vec2 at) {
        caption("嵌套的矩形裁剪", at);
        auto* outer = put(ClipRect::create({300, 200})).at(at - Vec2{150, 100}).in(stage());
        put(ColorLayer::create(kSky)).at(-50, -50).in(outer);
        auto* inner = put(ClipRect::create({400, 100})).at(150, 50).in(outer);
        put(ColorLayer::create(kOrange)).at(-500, -500).in(inner);
        put(Sprite::createWithFrameName("ball")).at(0, 200).in(outer);
        // From the centre, the inner rectangle runs from x 0 to 400 but the outer one ends at 150,
        // so 160 must stay bare. The ball lies wholly outside the inner rectangle and shows only
        // if that clip ends with its own children.
        expectColor(at + Vec2{100, 0}, kOrange);
        expectColor(at + Vec2{100, 70}, kSky);
        expectColor(at + Vec2{160, 0}, kNight);
        expectColor(at + Vec2{-120, 70}, kCream);
    }

    void addNestedStencils(Vec2 at) {
        caption("嵌套的模板裁剪", at);
        auto* round = put(ClipStencil::create(Sprite::createWithFrameName("ball"))).at(at).in(stage());
        put(ColorLayer::create(kCream, 300, 300)).at(-150, -150).in(round);
        for (const auto& [side, color] : {std::pair{-1, kLeaf}, std::pair{1, kBerry}}) {
            const auto wedge = DrawNode::create();
            wedge->drawSolidPolygon({{0, 0}, {side * 150, -120}, {side * 150, 120}}, kWhite);
            put(ColorLayer::create(color, 300, 300)).at(-150, -150).in(put(ClipStencil::create(wedge)).in(round));
        }
        // At x 20 a wedge reaches only 16 up, so y 60 shows the ball's cream. At (95, 60) the
        // point is inside the wedge but 112 from the centre, outside the ball's 100, so both
        // stencils must hold together.
        expectColor(at + Vec2{-60, 0}, kLeaf);
        expectColor(at + Vec2{60, 0}, kBerry);
        expectColor(at + Vec2{20, 60}, kCream);
        expectColor(at + Vec2{95, 60}, kNight);
    }

    void addInk(Vec2 at) {
        caption("圆头线段", at);
        auto* ink = put(DrawNode::create()).at(at).in(stage());
        ink->drawSegment({-110, 0}, {-40, -60}, 28, kLeaf);
        ink->drawSegment({-40, -60}, {80, 70}, 28, kLeaf);
        for (int i = 0; i < 4; ++i) ink->drawSegment({40, -80 + i * 18}, {150, -70 + i * 28}, 1 + i, kCream);
        ink->drawDot({-70, 75}, 20, kOrange);
        // Beyond the segment's end, but 22 from it and so within the radius of 28: only a round
        // cap covers it. The next point is 34 away.
        expectColor(at + Vec2{-130, 10}, kLeaf);
        expectColor(at + Vec2{-142, 10}, kNight);
    }

    void addProgress(Vec2 bar, Vec2 ring) {
        caption("进度条与字符图", bar);
        put(ProgressTimer::createBar("stripes")).at(bar + Vec2{0, 45}).in(stage())->setPercentage(75);
        // 75% of the 300-wide picture is 225, so the bar ends 75 right of its middle.
        expectColor(bar + Vec2{65, 45}, kBerry);
        expectColor(bar + Vec2{85, 45}, kNight);
        put(CharMapLabel::create("stripes", {100, 60}, '1')).at(bar - Vec2{0, 45}).in(stage())->setString("391");
        // The map has three cells, from '1' to '3'. The '9' has none: it draws nothing but keeps
        // its width, which leaves the last '1' at 100.
        expectColor(bar + Vec2{-100, -45}, kBerry);
        expectColor(bar + Vec2{0, -45}, kNight);
        expectColor(bar + Vec2{100, -45}, kLeaf);

        caption("进度环", ring);
        put(ProgressTimer::createRadial("ring")).at(ring).in(stage())->setPercentage(70);
        put(Label::create("70%", "Arial-BoldMT", 44)).at(ring).in(stage());
        // The ring fills clockwise from the top and stops at 252 degrees; the first point is at
        // 225, the second at 270, both in the middle of the band.
        expectColor(ring + Vec2{-55, -55}, kOrange);
        expectColor(ring + Vec2{-78, 0}, kNight);
    }

    void addParticles(Vec2 at) {
        caption("粒子", at);
        const ParticleSettings fountain{.totalParticles = 150,
                                        .additive = true,
                                        .gravity = {0, -400},
                                        .angle = {90, 25},
                                        .speed = {340, 40},
                                        .startSize = {34},
                                        .endSize = {8},
                                        .startColor = {{1, 0.6f, 0.2f, 1}},
                                        .endColor = {{1, 0.2f, 0.4f, 0.5f}}};
        put(makeRef<ParticleSystem>(fountain)).at(at - Vec2{0, 90}).in(stage());
    }

    MovieSprite* addGif(Vec2 at) {
        caption("GIF 动画", at);
        writeGif(dataPath("squares.gif"), 100, 100,
                 {{0, 0, 100, 100, kSky}, {15, 15, 70, 70, kCream}, {30, 30, 40, 40, kBerry}});
        return put(MovieSprite::create(dataPath("squares.gif"))).at(at).in(stage());
    }

    std::vector<std::pair<Vec2, Color>> probes;
};

TEST_F(EngineJourney, DrawsEveryKindOfNode) {
    addText();
    addSprites({300, 470});
    addNestedScissors({740, 470});
    addNestedStencils({1180, 470});
    addInk({1620, 470});
    addProgress({300, 180}, {740, 180});
    addParticles({1180, 180});
    MovieSprite* gif = addGif({1620, 180});
    // Read before the wait, while the first frame is up. The centre lies in all three frames, so
    // its colour tells which one shows.
    EXPECT_TRUE(looksLike(pupil.colorAt(gif->position()), kSky));

    pupil.wait(1.15f);
    pupil.picture("engine");
    EXPECT_TRUE(looksLike(pupil.colorAt(gif->position()), kBerry));
    // Only a strong red near the particles' source is asked for, as their paths vary; the bare
    // ground has a red of 36.
    EXPECT_GT(pupil.colorAt({1180, 95}).r, 240);
    for (const auto& [point, color] : probes) {
        EXPECT_TRUE(looksLike(pupil.colorAt(point), color)) << "at " << point.x << ", " << point.y;
    }
}

}  // namespace
}  // namespace qm::test
