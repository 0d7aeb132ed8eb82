#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "engine/text/Fonts.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Label.h"
#include "engine/text/WordBreaks.h"
#include "engine/widgets/TextField.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

using LabelTest = ScreenTest;

std::vector<int> glyphsPerLine(const std::string& text, float width) {
    std::map<float, int, std::greater<>> lines;
    for (const auto& glyph : layOutText(text, {.fontSize = 10, .box = {width, 0}}).glyphs) ++lines[glyph.pen.y];
    std::vector<int> counts;
    for (const auto& [baseline, count] : lines) counts.push_back(count);
    return counts;
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<int> lines;
};

TEST_F(LabelTest, KnowsItsSizeWithoutAWindow) {
    const auto label = Label::create("认识分数", "no such font", 50);
    EXPECT_NEAR(label->width(), 200, 0.01);
    EXPECT_NEAR(label->height(), 60, 0.01);
    label->setString("一\n\n二");
    label->setLineHeight(90);
    EXPECT_EQ(label->size(), Size(50, 270));
    label->setDimensions(300, 200);
    EXPECT_EQ(label->size(), Size(300, 200));
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(Label::create("", "Arial", 50)->size(), Size());
    EXPECT_EQ(Window::existingInstance(), nullptr);
}

TEST_F(LabelTest, WrapsBetweenWordsAndKeepsPunctuationWithItsWord) {
    const WrapCase cases[] = {
        {"一二三四五六七", 30, {1, 3, 3}}, {"一二三", 30, {3}},           {"一二三，四", 30, {2, 3}},
        {"一二（三）", 30, {2, 3}},        {"one two three", 42, {6, 5}}, {"一二1234", 30, {2, 4}},
        {"00000000", 30, {5, 3}},          {"一二", 1, {1, 1}},           {"a\xFF\xE4\xB8", 0, {3}},
    };
    for (const auto& [text, width, lines] : cases) EXPECT_EQ(glyphsPerLine(text, width), lines) << text;
}

TEST_F(LabelTest, EvensOutShortLabelsAndLeavesNoLetterAlone) {
    const WrapCase cases[] = {
        {"120秒内答对6道题", 75, {5, 5}},            // not 120秒内答对6道 and 题
        {"6. 假分数与带分数", 70, {5, 4}},           // not 6. 假分数与带 and 分数
        {"一二三四五六七八九十", 90, {5, 5}},        // two lines come out even
        {"一二三四五六七八九十", 30, {1, 3, 3, 3}},  // a longer text keeps its words: 二三四 is one
        {"我们去上学。", 50, {3, 3}},                // the closing mark stays with its letter
        {"一二三四五。", 50, {4, 2}},                // and with its word: 二三四 is one to the dictionary
        {"一二三四五六，", 50, {4, 3}},              // and takes one more along, not a lone letter
        {"abcde.", 30, {4, 2}},                      // a word cut in two never starts a line with its full stop
        {"一二 three", 40, {2, 5}},
        {"一二", 10, {1, 1}},  // no break helps
    };
    for (const auto& [text, width, lines] : cases) EXPECT_EQ(glyphsPerLine(text, width), lines) << text;
    // A box too low for all the lines keeps the longest first line that ends between words (九十 is one).
    EXPECT_EQ(layOutText("一二三四五六七八九十", {.fontSize = 10, .box = {90, 12}}).glyphs.size(), 8u);
}

// A wide paragraph is filled line by line, and its lines break where words meet: only a word too long for a line of
// its own is cut.
TEST_F(LabelTest, BreaksLinesBetweenWords) {
    const WrapCase cases[] = {
        {"很高兴认识你！这里有一点小小的心意，收下它，开始今天的闯关吧。", 250, {24, 7}},  // 开始 今天 whole
        {"好些天没见到你，你的位置已经空出来了。随时欢迎回来，星星一颗也不会少！", 250, {23, 12}},  // 回来，
        {"继续下载可能会被运营商收取流量费用", 120, {8, 9}},  // a short label still comes out even
        {"一二三四五六七八九十", 20, {2, 2, 2, 2, 2}},  // 二三四, too long, is cut where it fills a line; 九十 is not
        {"supercalifragilistic word", 60, {12, 12}},
        {"三年级二班的班号是300102", 110, {6, 9}},
        {"one two three", 42, {6, 5}},
    };
    for (const auto& [text, width, lines] : cases) EXPECT_EQ(glyphsPerLine(text, width), lines) << text;
    // Counted in code points, also past one that takes two units of UTF-16.
    EXPECT_EQ(wordBoundaries(U"😀开始今天"), (std::vector<bool>{true, true, false, true, false, true}));
    EXPECT_EQ(wordBoundaries(U""), std::vector<bool>{true});
}

TEST_F(LabelTest, AlignsInsideItsBox) {
    const auto label = Label::create("国", "Arial", 100);
    label->setDimensions(500, 400);
    label->setAlignment(TextAlign::Center, VerticalAlign::Center);
    EXPECT_LT(label->getInkBounds().center().distanceTo({250, 200}), 4);
    label->setAlignment(TextAlign::Right, VerticalAlign::Bottom);
    EXPECT_LT(label->getInkBounds().center().distanceTo({450, 60}), 4);
}

TEST_F(LabelTest, TakesEachCharacterFromAFaceThatHasIt) {
    std::vector<Typeface> faces;
    for (const auto& glyph : layOutText("x中🔐\uFE0F⊊", {.face = Typeface::Symbol, .fontSize = 10}).glyphs) {
        EXPECT_NE(glyph.id.index, 0);
        faces.push_back(glyph.id.face);
    }
    EXPECT_EQ(faces, (std::vector{Typeface::Symbol, Typeface::Regular, Typeface::Emoji, Typeface::Symbol}));
}

// A sequence of emoji is one picture of the colour face, as wide as any other emoji.
TEST_F(LabelTest, ShapesAnEmojiSequenceAsOneGlyph) {
    const float emoji = layOutText("😀", {.fontSize = 10}).size.width;
    // The symbol face has hearts and the digits of keycaps in black.
    for (const Typeface face : {Typeface::Regular, Typeface::Symbol}) {
        for (const char* sequence : {"👍🏻", "👨‍👩‍👧", "🇨🇳", "❤️", "1️⃣"}) {
            const auto layout = layOutText(sequence, {.face = face, .fontSize = 10});
            ASSERT_EQ(layout.glyphs.size(), 1u) << sequence;
            EXPECT_EQ(layout.glyphs[0].id.face, Typeface::Emoji) << sequence;
            EXPECT_NE(layout.glyphs[0].id.index, 0) << sequence;
            EXPECT_NEAR(layout.size.width, emoji, 0.01) << sequence;
        }
    }
    // A heart without a selector is the face's, and two flags are two pictures that a line may part.
    EXPECT_EQ(layOutText("❤", {.face = Typeface::Symbol, .fontSize = 10}).glyphs[0].id.face, Typeface::Symbol);
    EXPECT_EQ(layOutText("🇨🇳🇨🇳", {.fontSize = 10, .box = {emoji * 1.5f, 0}}).lineCount, 2);
}

TEST_F(LabelTest, DrawsEmojiSequencesInTheirColours) {
    struct Case {
        const char* text;
        bool (*looksRight)(Color);
    };
    const Case cases[] = {
        {"❤️", [](Color c) { return c.r > 180 && c.g < 100 && c.b < 100; }},  // red, not a white heart
        {"👍🏽", [](Color c) { return c.r > c.b + 40 && c.r < 230; }},        // a brown thumb, not a yellow one
    };
    for (const auto& [text, looksRight] : cases) {
        auto* label = put(Label::create(text, "Symbola.ttf", 100)).at(500, 500).in(stage());
        const Color middle = pupil.colorAt(label->toWorldTransform().apply(label->getInkBounds()).center());
        EXPECT_TRUE(looksRight(middle)) << text << " " << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        label->removeFromParent();
    }
}

// Pairs of letters that the face kerns sit closer than the letters alone.
TEST_F(LabelTest, KernsWhereTheFaceSaysSo) {
    const auto width = [](const char* text) { return layOutText(text, {.fontSize = 100}).size.width; };
    EXPECT_LT(width("To"), width("T") + width("o") - 4);
    EXPECT_NEAR(width("HH"), 2 * width("H"), 0.01);
}

// Characters of names from the extensions of the Chinese characters, which the Chinese faces lack.
TEST_F(LabelTest, DrawsRareCharactersOfNames) {
    for (const char* text : {"𪚥", "𠀀"}) {
        const auto layout = layOutText(text, {.fontSize = 10});
        ASSERT_EQ(layout.glyphs.size(), 1u) << text;
        EXPECT_EQ(layout.glyphs[0].id.face, Typeface::Rare) << text;
        EXPECT_NE(layout.glyphs[0].id.index, 0) << text;
        EXPECT_FALSE(Fonts::getInstance()->ink(layout.glyphs[0].id).empty()) << text;
    }
}

TEST_F(LabelTest, ACombiningMarkSitsOverItsCharacter) {
    const auto plain = Label::create("3", "Symbola.ttf", 100);
    const auto dotted = Label::create("3\u0307", "Symbola.ttf", 100);
    EXPECT_EQ(dotted->size(), plain->size());
    EXPECT_NEAR(dotted->getInkBounds().width, plain->getInkBounds().width, 0.01);
    EXPECT_GT(dotted->getInkBounds().top(), plain->getInkBounds().top() + 10);
}

TEST_F(LabelTest, OutlineAndShadowStillDrawAfterTheAtlasStartedAfresh) {
    auto* label = put(Label::create("■", "Arial", 100)).at(500, 500).in(stage());
    label->setTextColor(kRed);
    label->enableOutline(kGreen, 10);
    label->enableShadow(kBlue, {0, -30});
    const Rect ink = label->toWorldTransform().apply(label->getInkBounds());
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(looksLike(pupil.colorAt(ink.center()), kRed));
        EXPECT_TRUE(looksLike(pupil.colorAt({ink.x - 5, 500}), kGreen));
        EXPECT_TRUE(looksLike(pupil.colorAt({500, ink.y - 25}), kBlue));
        for (std::uint16_t glyph = 10000; round == 0 && glyph < 10120; ++glyph) {
            GlyphAtlas::getInstance()->find({Typeface::Regular, glyph}, 256, 0);
        }
    }
}

// A page of glyphs is their coverage alone, and the GPU holds the only copy: the tint gives the text its colour.
TEST_F(LabelTest, GlyphPagesKeepOnlyWhatTheGpuHasNotSeen) {
    auto* label = put(Label::create("■", "Arial", 100)).at(500, 500).in(stage());
    const Rect ink = label->toWorldTransform().apply(label->getInkBounds());
    for (const Color color : {kWhite, kRed, kBlue}) {
        label->setTextColor(color);
        EXPECT_TRUE(looksLike(pupil.colorAt(ink.center()), color));
    }
    Texture* page = GlyphAtlas::getInstance()->find({Typeface::Regular, 10000}, 100, 0).page;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getFormat(), Texture::Format::Alpha);
    EXPECT_GT(page->bytesKept(), 0u);
    EXPECT_LT(page->bytesKept(), 100u * 100u);
    pupil.colorAt(ink.center());
    EXPECT_EQ(page->bytesKept(), 0u);
}

// Emoji lie on pages in colour, beside those of coverage alone: the text's colour does not tint them.
TEST_F(LabelTest, AnEmojiKeepsItsColoursWhateverTheTextColour) {
    auto* label = put(Label::create("😀", "Arial", 100)).at(500, 500).in(stage());
    const Vec2 middle = label->toWorldTransform().apply(label->getInkBounds()).center();
    label->setTextColor(kRed);
    const Color face = pupil.colorAt(middle);
    EXPECT_GT(std::min(face.r, face.g) - face.b, 100);  // yellow, neither white nor the text's colour
    label->setTextColor(kBlue);
    EXPECT_EQ(pupil.colorAt(middle), face);
}

// The pages lived in the context that has gone, so the glyphs are drawn anew.
TEST_F(LabelTest, TextIsDrawnInANewGlContext) {
    auto* label = put(Label::create("■", "Arial", 100)).at(500, 500).in(stage());
    label->setTextColor(kRed);
    const Rect ink = label->toWorldTransform().apply(label->getInkBounds());
    EXPECT_TRUE(looksLike(pupil.colorAt(ink.center()), kRed));
    const Size frame = Stage::getInstance()->frameSize();
    ASSERT_TRUE(Window::getInstance()->open(
        {.width = static_cast<int>(frame.width), .height = static_cast<int>(frame.height), .headless = true}));
    EXPECT_TRUE(looksLike(pupil.colorAt(ink.center()), kRed));
}

TEST_F(LabelTest, ATextFieldEditsByCharacterAndHoldsTheKeyboardAlone) {
    auto* name = put(TextField::create("昵称", "Arial", 40)).in(stage());
    auto* password = put(TextField::create("", "Arial", 40)).in(stage());
    EXPECT_EQ(name->getLabel()->getString(), "昵称");
    name->attachWithIME();
    pupil.type("小明🙂").erase();
    name->setComposition("tong");
    EXPECT_EQ(name->getLabel()->getString(), "小明tong");

    password->setMask("*");
    password->attachWithIME();
    EXPECT_EQ(name->getLabel()->getString(), "小明");
    password->insertText("密1\nrest");
    EXPECT_EQ(password->getString(), "密1");
    EXPECT_EQ(password->getLabel()->getString(), "**");
    EXPECT_EQ(TextField::focused(), nullptr);

    name->attachWithIME();
    name->removeFromParent();
    EXPECT_EQ(TextField::focused(), nullptr);
}

}  // namespace
}  // namespace qm::test
