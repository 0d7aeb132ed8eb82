/*
 * Checks how text is measured, cut and replaced by plain functions, then how a bitmap label and a
 * text field behave as widgets. The label tests register blank frames of known sizes, so that the
 * expected sizes and positions can be worked out by hand. The field tests either tap and type
 * through the pupil or call the inner field directly, then compare the stored string with the text
 * on the label.
 */
#include "tests/support/Measuring.h"
#include "tests/ui/WidgetTest.h"
#include "ui/text/UTF8Utils.h"
#include "ui/text/VBitmapLabel.h"
#include "ui/text/VTextField.h"
#include "ui/text/VTextFieldInner.h"

namespace qm::test {
namespace {

using testing::ElementsAre;
using TextWidgetsTest = WidgetTest;

std::vector<std::string> linesOf(std::string_view text, float width) {
    std::vector<std::string> lines;
    UTF8Utils::divideByLength(lines, text, width);
    return lines;
}

std::vector<std::string> wordLinesOf(std::string_view text, float width) {
    std::vector<std::string> lines;
    UTF8Utils::divideByWords(lines, text, width);
    return lines;
}

TEST(UTF8UtilsTest, ShortensByWeightWithoutSplittingACharacter) {
    EXPECT_EQ(UTF8Utils::strlen("a中b"), 3);
    // Ten Chinese characters just fit a limit of 10. One more letter cuts the text to eight,
    // because the dots take their room from the same limit. Letters weigh less: ten of them pass a
    // limit of 7.
    EXPECT_EQ(UTF8Utils::ellipsis("一二三四五六七八九十", 10), "一二三四五六七八九十");
    EXPECT_EQ(UTF8Utils::ellipsis("一二三四五六七八九十a", 10), "一二三四五六七八...");
    EXPECT_EQ(UTF8Utils::ellipsis("abcdefghij", 7), "abcdefghij");
    EXPECT_EQ(UTF8Utils::ellipsis("abcdefghijk", 7), "abcdefg...");
    // With no room for even one character the dots still appear alone.
    EXPECT_EQ(UTF8Utils::ellipsis("一二", 1), "...");
}

TEST(UTF8UtilsTest, DividesAndReplaces) {
    EXPECT_THAT(linesOf("0123456789abcdefghijk", 7), ElementsAre("0123456789", "abcdefghij", "k"));
    // A width of 0 still puts one character on each line, so the division always moves forward.
    EXPECT_THAT(linesOf("一a二", 0), ElementsAre("一", "a", "二"));
    EXPECT_THAT(linesOf("", 7), ElementsAre(""));
    // The replacement is not searched again, or "a" to "aa" would never end. Matches are taken
    // from the left without overlap, so "aaa" holds one "aa" and a spare "a".
    EXPECT_EQ(UTF8Utils::strReplace("a", "aa", "a-a"), "aa-aa");
    EXPECT_EQ(UTF8Utils::strReplace("aa", "b", "aaa"), "ab");
    EXPECT_EQ(UTF8Utils::strReplace("", "b", "aaa"), "aaa");
    EXPECT_EQ(UTF8Utils::strReplace("[br]", "\n", "a[br][br]b[br"), "a\n\nb[br");

    // Built once, and not in place, which moved the rest of the text at each occurrence. The margin allows for a
    // loaded machine.
    const auto replacing = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "x&nbsp;";
        return leastProcessorTime([&] { EXPECT_EQ(UTF8Utils::strReplace("&nbsp;", " ", text).size(), 2u * count); });
    };
    const double shortTime = replacing(2'000);
    const double longTime = replacing(32'000);
    // The text grows 16 times. Linear work then takes about 16 times as long and quadratic work
    // about 256 times, so 64 lies well clear of both.
    EXPECT_TRUE(grewLessThan(64, shortTime, longTime));
}

// The names of stages on their plates, at the plate's width: by length they broke as 假分数与带/分数 and 单元大挑/战.
TEST(UTF8UtilsTest, DividesWhereWordsMeet) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"6. 假分数与带分数", {"6. 假分数", "与带分数"}},
        {"12. 单元大挑战", {"12. 单元", "大挑战"}},
        {"3. 分数的意义", {"3. 分数的意义"}},
        {"12. 认识分数和小数的关系与运算", {"12. 认识分数", "和小数的关系与运算"}},  // the second is cut later
        {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},  // no break between words: by length
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(wordLinesOf(text, 7.2f), lines) << text;
}

TEST_F(TextWidgetsTest, BitmapLabelLaysOutOneFrameACharacter) {
    addFrame("num_49.png", 10, 30);
    addFrame("num_50.png", 20, 40);
    addFrame("num_4e2d.png", 44, 44);
    addFrame("slot.png", 50, 50);

    const auto label = VBitmapLabel::create("num");
    label->setSpace(4);
    label->setText("1?2");
    // Each character adds its width and the space of 4, even the missing "?" and the last one: 14
    // + 4 + 24 = 42. The "2" starts at 18 and is 20 wide, so its centre is at 28.
    EXPECT_EQ(label->size(), Size(42, 30));
    EXPECT_EQ(label->children().back()->position(), Vec2(28, 15));
    // Erasing checks that the absent frame for "?" (code 63) was recorded, and takes it off the
    // record again.
    EXPECT_EQ(missingResources.erase("num_63.png"), 1u);
    label->setText("");
    // Without a fixed cell, an empty text keeps the last size. The label with cells below shrinks
    // to nothing instead.
    EXPECT_EQ(label->size(), Size(42, 30));

    const auto cells = VBitmapLabel::create("num", {60, 70});
    cells->setUtf8Enable(true);
    cells->setBackground("slot.png", {1, -2});
    cells->setText("中中");
    EXPECT_EQ(cells->size(), Size(120, 70));
    // The second cell's centre is (90, 35), and the background's offset of (1, -2) moves it to
    // (91, 33).
    EXPECT_EQ(cells->children()[2]->position(), Vec2(91, 33));
    cells->setText("");
    EXPECT_EQ(cells->size(), Size{});
}

class TextFieldTest : public WidgetTest {
protected:
    VTextField* addField(float y) {
        return put(VTextField::create("请输入", "Arial", 40)).sized(600, 80).at(500, y).in(stage());
    }
    // What the label displays, which differs from getString() when the text is masked or the
    // placeholder shows.
    std::string shown() const { return field->getInner()->getLabel()->getString(); }

    VTextField* field = addField(500);
};

TEST_F(TextFieldTest, TapsMoveTheKeyboardBetweenFieldsAndAway) {
    auto* other = addField(300);
    pupil.tap(field).type("甲").tap(field).type("乙");
    EXPECT_GT(pupil.look("|")->x(), 70);
    pupil.tap(other).type("丙").tap(field).erase();
    EXPECT_EQ(field->getString() + "/" + other->getString(), "甲/丙");

    // Both fields are 600 wide and placed at x 500, so this point misses them.
    pupil.tapAt({1500, 900});
    EXPECT_EQ(TextField::focused(), nullptr);
    EXPECT_FALSE(pupil.sees("|"));
}

TEST_F(TextFieldTest, LimitCountsCharactersAndSparesTheLineFeed) {
    auto* inner = field->getInner();
    field->setMaxLength(3);
    field->attachWithIME();
    inner->insertText("a");
    // Only the part that fits is taken: two of the three characters. The limit cannot be counting
    // bytes, as "a中文" has seven.
    inner->insertText("中文字");
    inner->insertText("b");
    EXPECT_EQ(field->getString(), "a中文");
    inner->insertText("\n");
    EXPECT_FALSE(inner->isAttached());

    // A limit of 0 means no limit.
    field->setMaxLength(0);
    inner->insertText("b");
    EXPECT_EQ(field->getString(), "a中文b");
}

TEST_F(TextFieldTest, PasswordIsMaskedAfterEveryChange) {
    field->setString("密a");
    field->setPasswordEnabled(true);
    EXPECT_EQ(shown(), "**");
    field->setString("abc");
    // Each refused mask leaves the former "*" in place: a space, two characters, nothing, and a
    // character outside ASCII.
    for (const char* refused : {" ", "##", "", "●"}) field->getInner()->setPasswordStyleText(refused);
    EXPECT_EQ(shown(), "***");
    field->getInner()->setPasswordStyleText("#");
    field->getInner()->deleteBackward();
    EXPECT_EQ(shown(), "##");
    field->setPasswordEnabled(false);
    EXPECT_EQ(shown(), "ab");
    field->setString("");
    EXPECT_EQ(shown(), "请输入");
}

}  // namespace
}  // namespace qm::test
