#include "base/Text.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "tests/support/Measuring.h"
#include "tests/ui/WidgetTest.h"
#include "ui/text/VHtml.h"

namespace qm::test {
namespace {

using RichTextTest = WidgetTest;

const Label* labelOf(const Node& html, const std::string& text) {
    return static_cast<const Label*>(html.findIf([&](const Node& node) { return node.visibleText() == text; }));
}

Rect boxOf(const Node& html, const std::string& text) {
    return html.toWorldTransform().inverse().apply(labelOf(html, text)->worldBounds());
}

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The parts of the markup, labels and pictures, in document order.
const std::vector<RefPtr<Node>>& partsOf(const VHtml& html) {
    return html.children().front()->children();
}

TEST_F(RichTextTest, BreaksAndParagraphsMakeLines) {
    const std::pair<const char*, float> cases[] = {
        {"<s>a</s>", 64},
        {"<div>a<span>b</span>c</div>", 64},
        {"<div>a\nb</div>", 128},
        {"<div>a\n\nb</div>", 192},
        {"<div>a<br/>b</div>", 128},
        {"<div><p>a</p> <p>b</p></div>", 128},
        {"<div>a\n<p>b</p></div>", 192},
        {"<div lineHeight='100'>a<br/><br/><p lineHeight='70'>b</p></div>", 370},
        {"<div fontSize='100'>a</div>", 120},
    };
    for (const auto& [markup, height] : cases) {
        const auto html = VHtml::create(markup, 1000);
        EXPECT_EQ(html->width(), 1000) << markup;
        EXPECT_NEAR(html->height(), height, 1) << markup;
    }
}

TEST_F(RichTextTest, WrapsNearTheWidthAndLosesNothing) {
    // Each character a word, so that lines are as full as they can be.
    for (const std::string& text : {repeated("中", 60), std::string(200, 'i')}) {
        const auto html = VHtml::create("<div width='1000'>" + text + "</div>", 200, true);
        const auto& lines = partsOf(*html);
        std::string joined;
        for (const auto& line : lines) {
            joined += line->visibleText();
            if (line.get() == lines.back().get()) break;
            EXPECT_NEAR(line->width(), 1000, 48);
        }
        EXPECT_EQ(joined, text);
        EXPECT_EQ(lines.size(), 3u);
    }
}

// Every line after the first was about a character wider than the width, and the widest letters and emoji, wider than
// their guess, wider still.
TEST_F(RichTextTest, NoLineIsWiderThanTheWidth) {
    const std::pair<std::string, float> cases[] = {
        {"<div>" + repeated("中", 60) + "</div>", 900},
        {"<div fontSize='42'>" + repeated("分子不小于分母的分数是假分数，它可以化成整数或带分数。", 4) + "</div>", 900},
        {"<div>开始<span color='#f00'>" + repeated("WWMM mmww ", 30) + "</span>结束</div>", 900},
        {"<div>" + repeated("😀👍🏻", 30) + "</div>", 900},
        {"<div fontSize='30'>" + repeated("三年级二班的班号是300102。", 10) + "</div>", 1050},
    };
    for (const auto& [markup, width] : cases) {
        const auto html = VHtml::create(markup, width, true);
        const auto& parts = partsOf(*html);
        EXPECT_GT(parts.size(), 2u) << markup;
        for (const auto& part : parts) EXPECT_LE(part->bounds().right(), width + 0.01f) << part->visibleText();
        EXPECT_LE(html->width(), width + 0.01f) << markup;
    }
}

// A word that fits on a line stays whole, however empty that leaves the line before it: texts of the letters and the
// goods at the widths of their screens.
TEST_F(RichTextTest, NoLineBreaksInsideAWordThatFits) {
    const struct {
        std::string markup;
        float width;
        const char* word;
    } cases[] = {
        {"<div fontSize=\"42\" lineHeight=\"72\">趣味数学班（<span "
         "color=\"#FEFC00\">300205</span>）也在招新，要等老师审核；"
         "六年级一班（600101）已经满员。</div>",
         1050, "六年级"},
        {"<div textAlign=\"left\" fontSize=\"42\"><p><span color=\"#FF0\">趣味数学故事</span></p>"
         "<p>跟着小猫头鹰，在三十个故事里遇见分数、图形和有趣的规律。</p></div>",
         970, "有趣"},
        {"<div>三年级二班的班号是<span color='#ff0'>300102</span>。</div>", 700, "300102"},
    };
    for (const auto& [markup, width, word] : cases) {
        const auto html = VHtml::create(markup, width);
        ASSERT_GT(partsOf(*html).size(), 1u) << word;
        bool whole = false;
        for (const auto& part : partsOf(*html)) whole = whole || part->visibleText().find(word) != std::string::npos;
        EXPECT_TRUE(whole) << word;
    }
}

TEST_F(RichTextTest, AlignsWithinTheWidthUnlessShrunk) {
    const std::string markup = "<div textAlign='center'>中<p textAlign='right'>右</p></div>";
    const auto html = VHtml::create(markup, 1000);
    EXPECT_NEAR(boxOf(*html, "中").center().x, 500, 0.01f);
    EXPECT_NEAR(boxOf(*html, "中").center().y, 96, 0.01f);
    EXPECT_NEAR(boxOf(*html, "右").right(), 1000, 0.01f);
    EXPECT_NEAR(VHtml::create(markup, 1000, true)->width(), 48, 2);

    const auto columns = VHtml::create("<div minWidth='500'><span minWidth='300'>名</span>值</div>", 1000, true);
    EXPECT_NEAR(boxOf(*columns, "值").x, 300, 0.01f);
    EXPECT_NEAR(columns->width(), 348, 2);
}

TEST_F(RichTextTest, StylesReachDescendantsButNotSiblings) {
    const auto html = VHtml::create(
        "<div color='#905a2f'><s color='#F80' fontSize='30'><s>a</s></s>b<s color='#0000ff80'>c</s>"
        "<s color='ff0000'>d</s><s color='#12345'>e</s></div>",
        1000);
    EXPECT_EQ(labelOf(*html, "a")->getTextColor(), Color(255, 136, 0));
    EXPECT_EQ(labelOf(*html, "a")->getFontSize(), 30);
    EXPECT_EQ(labelOf(*html, "b")->getFontSize(), 48);
    EXPECT_EQ(labelOf(*html, "c")->getTextColor(), Color(0, 0, 255, 128));
    for (const char* text : {"b", "d", "e"}) EXPECT_EQ(labelOf(*html, text)->getTextColor(), Color::hex(0x905a2f));
}

TEST_F(RichTextTest, PicturesTakeTheRoomTheyAreGiven) {
    addFrame("coin.png", 80, 90);
    Stage::getInstance()->setContentScale(0.5f);
    const auto sizeOf = [](const char* markup) { return VHtml::create(markup, 1000, true)->size(); };
    EXPECT_EQ(sizeOf("<img file='coin.png' src='/a.png'/>"), Size(80, 90));
    EXPECT_EQ(sizeOf("<img file='none.png' src='/a.png' width='50' height='20'/>"), Size(100, 40));
    EXPECT_EQ(sizeOf("<img src='/a.png' width='50'/>"), Size{});
    EXPECT_EQ(sizeOf("<img file='none.png'/>"), Size{});
}

// A picture joins the current line however wide it is, and text after it wraps as ever.
TEST_F(RichTextTest, PicturesJoinTheCurrentLine) {
    addFrame("coin.png", 300, 90);
    const auto html = VHtml::create("<div>ab" + repeated("<img file='coin.png'/>", 7) + "</div>", 1000, true);
    EXPECT_EQ(html->height(), 90);
    EXPECT_GT(html->width(), 7 * 300);
    const auto after = VHtml::create(
        "<div fontSize='48'><img file='coin.png'/><img file='coin.png'/>" + repeated("一二三四五", 4) + "</div>", 1000);
    EXPECT_GT(after->height(), 90);
    for (const auto& part : partsOf(*after)) EXPECT_LE(part->bounds().right(), 1000);
}

// Each line is placed once, when it is complete: placing it again at each part made a line of many pictures that take
// no room cost their number squared. The margin allows for a loaded machine.
TEST_F(RichTextTest, ALongLineCostsItsLength) {
    const auto building = [](int count) {
        const std::string markup = "<div>" + repeated("<img src='/a.png'/>", count) + "</div>";
        return leastProcessorTime([&] { EXPECT_EQ(partsOf(*VHtml::create(markup, 1000)).size(), std::size_t(count)); },
                                  3);
    };
    const double shortTime = building(1'000);
    const double longTime = building(10'000);
    EXPECT_TRUE(grewLessThan(30, shortTime, longTime));
}

// Marks that take no room, each placed on its letter apart: measuring the line from its start at every few of them
// cost its length squared.
TEST_F(RichTextTest, ALineOfManyMarksCostsItsLength) {
    const auto building = [](int count) {
        const std::string markup = "<div fontSize='200'>a" + repeated("\u0307", count) + "</div>";
        return leastProcessorTime([&] { EXPECT_EQ(partsOf(*VHtml::create(markup, 1000)).size(), 1u); }, 3);
    };
    const double shortTime = building(1'000);
    const double longTime = building(10'000);
    EXPECT_TRUE(grewLessThan(30, shortTime, longTime));
}

// Whatever the service sends, one markup lays out a bounded number of characters and elements, and shows the front
// of what it was given, with "…" where it was cut.
TEST_F(RichTextTest, AHostileMarkupShowsItsFrontWithinBounds) {
    const std::pair<const char*, std::string> cases[] = {
        {"a long text", "<div>" + repeated("ab", 500'000) + "</div>"},
        {"a long text at no width", "<div width='0'>" + repeated("ab", 500'000) + "</div>"},
        {"many lines", "<div>" + repeated("ab\n", 300'000) + "</div>"},
        {"many breaks", "<div>ab" + repeated("<br/>", 100'000) + "</div>"},
        {"many paragraphs", "<div>" + repeated("<p>ab</p>", 100'000) + "</div>"},
        {"many pictures", "<div>ab" + repeated("<img src='/a.png'/>", 60'000) + "</div>"},
    };
    for (const auto& [name, markup] : cases) {
        const auto html = VHtml::create(markup, 1000);
        EXPECT_TRUE(html->visibleText().starts_with("ab")) << name;
        EXPECT_TRUE(html->visibleText().ends_with("…")) << name;
        EXPECT_TRUE(labelOf(*html, "…")) << name;
        EXPECT_LE(html->visibleText().size(), std::size_t{budget::kMarkupLaidOut} + 3) << name;
        EXPECT_LT(nodeCount(*html), 2 * budget::kMarkupLaidOut) << name;
    }
    EXPECT_EQ(VHtml::create("<div>ab</div>", 1000)->visibleText(), "ab");
    // Just within the allowance: nothing is cut.
    const std::string most(budget::kMarkupLaidOut - 1, 'a');
    EXPECT_EQ(VHtml::create("<div>" + most + "</div>", 1000)->visibleText(), most);
}

// Narrower than a character or two, each character would be a line and a label of its own.
TEST_F(RichTextTest, LinesWrapNoNarrowerThanTheLeastWidth) {
    const std::string text = repeated("ab", 100);
    const auto linesAt = [&](float width, const char* root) {
        return partsOf(*VHtml::create(format("<div%s>%s</div>", root, text), width)).size();
    };
    const std::size_t narrowest = linesAt(budget::kMarkupLeastWidth, "");
    EXPECT_LE(narrowest, text.size() / 2);
    EXPECT_EQ(linesAt(0, ""), narrowest);
    EXPECT_EQ(linesAt(1000, " width='0.5'"), narrowest);
}

TEST_F(RichTextTest, BadMarkupBuildsNothing) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<s>";
    for (const std::string& markup : {std::string(), {"plain"}, {"<!-- alone -->"}, {"<div>a<p></div>"}, deep}) {
        const auto html = VHtml::create(markup, 1000);
        EXPECT_TRUE(html->hasError()) << markup.substr(0, 20);
        EXPECT_EQ(html->size(), Size{});
    }
    for (const char* size : {"nan", "-5", "1e30"}) {
        const std::string markup = std::string("<div width='-1' fontSize='") + size + "'>中文ab</div>";
        EXPECT_LT(VHtml::create(markup, 1000)->height(), 5000) << size;
    }
    const std::string name = "<b>&\"小'明";
    EXPECT_EQ(VHtml::create("<div>" + VHtml::escape(name) + "</div>", 1000)->visibleText(), name);
}

}  // namespace
}  // namespace qm::test
