/*
 * Lays out questions through a parser and reads the result back from the node tree: the text of
 * each line, the boxes of single texts, node counts and, once, drawn pixels. Most tests parse
 * single-quoted JSON with the fixture's parser, whose lines are 480 wide, and compare the lines
 * joined by "|". Some replace that parser by a narrower one or let parsers share an allowance. The
 * later tests on long or deeply nested input check that the work stays bounded while the front of
 * the content is still shown.
 */
#include "base/Text.h"
#include "question/elements/OString.h"
#include "question/elements/OTable.h"
#include "question/text/TextTools.h"
#include "tests/question/QuestionFixture.h"
#include "tests/support/Measuring.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {
namespace {

using namespace object;

std::string repeated(std::string_view text, int times) {
    std::string whole;
    while (times-- > 0) whole += text;
    return whole;
}

// Hidden nodes add no text of their own, but their children are still visited. Parents come before
// children, so the text reads in tree order.
std::string shownText(const Node& node) {
    std::string text = node.isVisible() ? node.visibleText() : "";
    for (const auto& child : node.children()) text += shownText(*child);
    return text;
}

// The lines' texts with "|" between them.
std::string linesOf(const OSection& section) {
    std::vector<std::string> lines;
    for (const auto& line : section.lines()) lines.push_back(shownText(*line));
    return join(lines, "|");
}

// The text must be the whole text of a node in the tree, since the result is used at once. The box
// is that of the node's parent, in world coordinates.
Rect boxOf(const Node& root, const std::string& text) {
    return root.findIf([&](const Node& node) { return node.visibleText() == text; })->parent()->worldBounds();
}

class Layout : public ScreenTest {
protected:
    Layout() { loadStartUpSheets(); }
    RefPtr<OSection> parse(const std::string& text) { return parser->parse(json(text)); }

    // At a font size of 48, a line of 480 holds ten Chinese characters; the expected breaks below
    // rest on this.
    RefPtr<Parser> parser = boardParser(480);
};

TEST_F(Layout, TextIsSplitByScript) {
    const auto runs = [&](const char* text) { return parser->parseObject(text, 0)->toString(); };
    EXPECT_EQ(runs("ab一二cd"), "{merge: [{string[ab]},{string[一二]},{string[cd]},]}");
    // Symbols and full-width brackets stay in one run with Latin text, while the full-width comma
    // and stop begin another.
    EXPECT_EQ(runs("（1）α⊆×−，。"), "{merge: [{string[（1）α⊆×−]},{string[，。]},]}");
    // A raw line break and "[br]" each give a newline, with an empty string kept between two in a
    // row.
    EXPECT_EQ(runs("a\n[br]b&nbsp;"), "{merge: [{string[a]},{newline},{string[]},{newline},{string[b ]},]}");
    EXPECT_EQ(parser->parseObject("x", 0)->flags(), kSymbolFont);
    EXPECT_EQ(parser->parseObject("一", 0)->flags(), 0u);
}

TEST_F(Layout, LinesBreakAtTheEstimatedWidth) {
    // The first text takes six of the ten places, so four characters of the nested one still fit
    // and two move down. The number 0.5 is shown with six decimals.
    EXPECT_EQ(linesOf(*parse("['一二三四五六', ['七八九十甲乙', 0.5]]")), "一二三四五六七八九十|甲乙0.500000");
    EXPECT_EQ(linesOf(*parse("'a[br][br]b'")), "a||b");
    // Eight characters leave room for two, yet the underlined text moves down whole instead of
    // being cut.
    EXPECT_EQ(linesOf(*parse("['一二三四五六七八', {'type': 'underline', 'value': '甲乙丙'}]")),
              "一二三四五六七八|甲乙丙");

    // 2000 times five characters at ten to a line make 1000 lines, and the joined text shows that
    // no cut loses or repeats anything.
    const auto paragraph = parser->parse(repeated("一二三四五", 2000));
    EXPECT_EQ(paragraph->lines().size(), 1000u);
    EXPECT_EQ(shownText(*paragraph), repeated("一二三四五", 2000));
}

TEST_F(Layout, EveryLineTakesSomethingHoweverNarrow) {
    // No character of size 48 fits into 10, so each line takes one group regardless: a Chinese
    // character, or a Latin word with the space after it.
    parser = boardParser(10);
    EXPECT_EQ(linesOf(*parse("'一二abc def'")), "一|二|abc |def");
    // These bytes are not valid UTF-8. With at least one byte used up per line, 200 of them can
    // fill at most 200 lines.
    EXPECT_LT(parser->parse(repeated("\x80", 200))->lines().size(), 201u);
    const auto wide = parse("{'type': 'underline', 'value': '甲乙丙'}");
    EXPECT_EQ(wide->width(), 10);
    EXPECT_EQ(linesOf(*wide), "甲乙丙");
}

TEST_F(Layout, BrokenContentComesTogetherAgain) {
    // The line break falls inside the nested list. After widening, its two halves must join again
    // between x and y, in the old order.
    const auto section = parse("['一二三四五六', ['x', '七八九十甲乙'], 'y']");
    ASSERT_EQ(section->lines().size(), 2u);
    section->setMaxWidth(1000);
    EXPECT_EQ(linesOf(*section), "一二三四五六x七八九十甲乙y");
}

TEST_F(Layout, WhatCannotBeRenderedIsLeftOut) {
    // Each element stands between a and b, so "ab" on a single line proves that it left neither
    // text nor a break. The empty inputs matter for the fraction without a denominator: its
    // numerator is a text input, which must not stay registered when the fraction is dropped.
    for (const char* element :
         {"null", "true", "{'value': 'x'}", "{'type': 'string'}", "{'type': 'string', 'value': 'x', 'index': 1}",
          "{'type': 'unheard of', 'value': 'x'}", "{'type': 'merge', 'value': 'x'}",
          "{'type': 'fraction', 'value': {'numerator': {'type': 'text', 'index': 1}}}",
          "{'type': 'script', 'value': {'sup': 'x'}}", "{'type': 'root', 'value': {'index': 'x'}}",
          "{'type': 'grid', 'value': [['x'], 'y']}", "{'type': 'matrix', 'value': []}",
          "{'type': 'verticalmark', 'value': {'top': 'x'}}",
          "{'type': 'repeating', 'value': {'pre': 'x', 'repeater': 3}}", "{'type': 'equation', 'value': 'x'}",
          "{'type': 'sum', 'value': 'x'}", "{'type': 'img', 'value': {'src': 1}}", "{'type': 'table', 'value': 'x'}",
          "{'type': 'select', 'index': 1}"}) {
        EXPECT_EQ(linesOf(*parse(format("['a', %s, 'b']", element))), "ab") << element;
        EXPECT_TRUE(parser->inputs().empty()) << element;
    }
}

TEST_F(Layout, HostileShapesRenderWhatTheyCan) {
    Json deep = "x";
    // Each round wraps the previous value, giving 1000 nested underlines. The whole nest is left
    // out, while its neighbour is still shown.
    for (int i = 0; i < 1000; ++i) deep = {{"type", "underline"}, {"value", std::move(deep)}};
    EXPECT_EQ(linesOf(*parser->parse(Json::array({"a", deep}))), "a");

    const auto table =
        parse("{'type': 'table', 'value': [[{'value': 'x', 'colspan': 2000000000, 'rowspan': '99999999999'}, 7], 5]}");
    EXPECT_EQ(shownText(*table), "x");
}

std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

// A run is cut line by line, and each tail must not copy what is left, or a long run costs its length squared: here
// hundreds of times the short one. The margin allows for a loaded machine.
TEST_F(Layout, CuttingARunCostsNoMoreForALongerOne) {
    // Both lengths get the same 2000 cuts, so the times differ only by what one cut costs. The
    // check on the last piece makes sure that the run did not end early, which would leave fewer
    // cuts to measure.
    const auto cutLines = [&](int length) {
        const Element run = makeRef<OString>(digits(length), parser.get(), kSymbolFont);
        return leastProcessorTime([&] {
            Element piece = run;
            for (int line = 0; line < 2000 && piece; ++line) piece = piece->breakObject(30, true).tail;
            EXPECT_TRUE(piece);
        });
    };
    const double shortTime = cutLines(20'000);
    const double longTime = cutLines(4'000'000);
    // The long run has 200 times as many digits, but may take less than 20 times as long.
    EXPECT_TRUE(grewLessThan(20, shortTime, longTime));
}

// Whatever the service sends, one rendering lays out a bounded number of characters and elements: it shows the front
// of what it was given, and the next rendering starts afresh.
TEST_F(Layout, AHostileQuestionShowsItsFrontWithinBounds) {
    const std::string longText = digits(200'000);
    // One row of 64 cells has to share the width, so the long text in the last cell gets a very
    // narrow column and many lines.
    Json narrowCell = Json::array();
    for (int i = 0; i < 63; ++i) narrowCell.PushBack(Json{{"value", "一二"}});
    narrowCell.PushBack(Json{{"value", longText}});
    Json fractions = Json::array({"a"});
    for (int i = 0; i < 100'000; ++i)
        fractions.PushBack(json("{'type': 'fraction', 'value': {'numerator': 1, 'denominator': 2}}"));
    Json grid = Json::array();
    for (int i = 0; i < 300; ++i)
        grid.PushBack(json("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]"));

    const std::pair<std::string, Json> cases[] = {
        {"a long text", longText},
        {"a long text in a narrow cell", Json{{"type", "table"}, {"value", Json::array({narrowCell})}}},
        {"a long repeater", Json{{"type", "repeating"}, {"value", {{"pre", "0."}, {"repeater", longText}}}}},
        {"many fractions", fractions},
        {"a large grid", Json{{"type", "grid"}, {"value", grid}}},
        {"many options",
         Json{{"type", "select"}, {"index", 1}, {"options", Json::array({Json{{"tag", longText}, {"option", "x"}}})}}},
    };
    for (const auto& [name, value] : cases) {
        const auto section = parser->parse(value);
        const std::string shown = shownText(*section);
        // The upper bound limits the work; the lower one, a quarter of the allowance, rules out
        // passing by showing nothing or next to nothing.
        EXPECT_LE(characterCount(shown), std::size_t{budget::kQuestionLaidOut}) << name;
        EXPECT_GT(characterCount(shown), std::size_t{budget::kQuestionLaidOut / 4}) << name;
        // Characters alone would not bound the work, since fractions and grids need several nodes
        // for each character shown.
        EXPECT_LT(nodeCount(*section), 6 * budget::kQuestionLaidOut) << name;
        // The same parser must render a small text in full right after using up its allowance.
        EXPECT_EQ(linesOf(*parse("'x'")), "x") << name;
    }
    EXPECT_TRUE(shownText(*parser->parse(longText)).starts_with("0123456789"));
    EXPECT_TRUE(shownText(*parser->parse(fractions)).starts_with("a12"));
}

// The parts of one question share an allowance; a typed answer laid out again gets back what it took before, so it
// may change as often as the pupil likes, and takes from the others only what it grows by.
TEST_F(Layout, PartsOfAQuestionShareOneAllowance) {
    // From here on the parser's renderings draw on one common allowance instead of starting afresh
    // each time.
    parser->shareAllowance();
    const auto question =
        Question::create(parser, json("{'caption': 'x', 'answer': {'type': 'text', 'index': 1}}"), Json::array(), 1, 0);
    const auto type = [&](int count) {
        question->setAnswer(Json::array({digits(count)}));
        // The caption's x is counted too, so 9,000 digits give 9,001 characters.
        return characterCount(shownText(*question));
    };
    // Three rounds add up to 27,000 characters, more than the allowance, so they only fit if each
    // answer first gives back what the one before it took.
    for (int round = 0; round < 3; ++round) EXPECT_EQ(type(9'000), 9'001u) << round;
    EXPECT_EQ(type(20), 21u);

    const auto joining = boardParser(480);
    joining->shareAllowance(*parser);
    // The second parser takes nearly all that the short answer left over. After that, the long
    // answer finds fewer than 100 characters to grow by, while a parser outside the group is
    // unaffected.
    const std::size_t rest = characterCount(shownText(*joining->parse(digits(20'000))));
    EXPECT_LT(rest, std::size_t{budget::kQuestionLaidOut});
    EXPECT_GT(rest, std::size_t{budget::kQuestionLaidOut - 100});
    EXPECT_LT(type(9'000), 100u);
    EXPECT_EQ(linesOf(*boardParser(480)->parse("x")), "x");
}

TEST_F(Layout, TallDenominatorLeavesRoomForTheNumerator) {
    const auto section = parse(
        "{'type': 'fraction', 'value': {'numerator': 1, 'denominator': {'type': 'fraction', 'value': {'numerator': 2, "
        "'denominator': 3}}}}");
    // The y axis points up: the numerator must not rise above its line, nor reach down into the
    // fraction below it. The 0.01 absorbs rounding.
    EXPECT_LE(boxOf(*section, "1").top(), section->lines()[0]->bounds().top() + 0.01f);
    EXPECT_GE(boxOf(*section, "1").y, boxOf(*section, "2").top() - 0.01f);
}

TEST_F(Layout, EachDotSitsOverTheDigitThatFollowsIt) {
    const auto section = parse("{'type': 'repeating', 'value': {'pre': '0.', 'repeater': '142'}}");
    stage()->addChild(section);
    const Rect digits = boxOf(*section, "142");
    const auto dotted = [&](float digit) {
        // Samples the middle of a digit's third of the box: digit 0 lies at 1/6 of the width and
        // digit 2 at 5/6, while -1 falls to the left of the repeater. A red value above 128 means
        // that something light was drawn there.
        const float x = digits.x + digits.width * (digit + 0.5f) / 3;
        return pupil.colorAt({x, section->find("dots")->toWorld({}).y + 0.94f * digits.height}).r > 128;
    };
    // For 142 the dots belong over the first and the last digit, so the 4 in the middle and the
    // place before the repeater stay dark.
    EXPECT_FALSE(dotted(-1));
    EXPECT_TRUE(dotted(0));
    EXPECT_FALSE(dotted(1));
    EXPECT_TRUE(dotted(2));
}

TEST_F(Layout, BraceDependsOnDirectionAndHeight) {
    // Tells three outcomes apart: "drawn" when the brace is made of strokes, "{" when it is a
    // character, and an empty string when there is none. The rows hold only blanks, which are
    // removed so that they do not count as text.
    const auto braceOf = [&](int lines, const char* direction) {
        const auto section = parse(
            format("{'type': 'equation', 'direction': '%s', 'value': [%s'']}", direction, repeated("' ',", lines)));
        return section->find("strokes") ? "drawn" : replaceAll(shownText(*section), " ", "");
    };
    EXPECT_EQ(braceOf(1, "left"), "{");
    EXPECT_EQ(braceOf(3, "left"), "drawn");
    EXPECT_EQ(braceOf(30, "left"), "");
    EXPECT_EQ(braceOf(3, "both"), "");
}

TEST_F(Layout, TableCellsSpanAndAreRuledOnce) {
    // A span given as the text '2' counts like a number, while -1 and 'many' must not disturb the
    // grid.
    const auto section = parse(R"(['前', {'type': 'table', 'value': [
        [{'value': 'a', 'rowspan': 2}, {'value': 'b', 'colspan': '2'}],
        [{'value': 'c', 'colspan': -1}, {'value': 'd', 'rowspan': 'many'}]]}])");
    EXPECT_EQ(linesOf(*section), "前|abcd");
    const auto centre = [&](const char* text) { return boxOf(*section, text).center(); };
    // Cell a covers both rows, so its centre lies halfway between them; b covers the columns of c
    // and d in the same way.
    EXPECT_NEAR(centre("a").y, (centre("b").y + centre("c").y) / 2, 0.1);
    EXPECT_NEAR(centre("b").x, (centre("c").x + centre("d").x) / 2, 2);
    EXPECT_LT(centre("a").x, centre("c").x);

    // Composing here must not add a second set of rules: four cells times two plus two gives 10.
    section->find<OTable>("table")->compose();
    EXPECT_EQ(section->find("ruling")->children().size(), 4u * 2 + 2);
}

TEST_F(Layout, WideTableWrapsOnlyItsWideColumns) {
    const auto section =
        parse(format("{'type': 'table', 'value': [[{'value': '甲'}, {'value': '%s'}]]}", repeated("长", 20)));
    const auto measures = section->find<OTable>("table")->calTableWidth();
    EXPECT_LE(measures.total.width, 480);
    // Twenty characters of 48 need 960 and have to wrap. The one-character column keeps its
    // natural 48 plus 24 and gives up nothing.
    EXPECT_EQ(measures.columnWidths[0], 48 + 24);
    EXPECT_EQ(shownText(*section), "甲" + repeated("长", 20));
}

TEST_F(Layout, FloatingPicturesGetLinesOfTheirOwn) {
    // With x between two pictures, floating ones give three lines and inline ones a single line.
    // The style is recognised whatever its case.
    const auto lineCount = [&](const char* keys) {
        const std::string image =
            format("{'type': 'img', 'value': {'src': 'a.png', 'width': 20, 'height': 20, %s}}", keys);
        return parse(format("[%s, 'x', %s]", image, image))->lines().size();
    };
    EXPECT_EQ(lineCount("'style': 'FLOAT: left'"), 3u);
    EXPECT_EQ(lineCount("'position': 'right'"), 3u);
    EXPECT_EQ(lineCount("'display': 'figure'"), 3u);
    EXPECT_EQ(lineCount("'display': 'inline'"), 1u);
}

}  // namespace
}  // namespace qm::test
