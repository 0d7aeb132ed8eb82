/*
 * Checks the text helpers below the layout: where a run may be cut to fit a width, and which extra
 * keys and how much room a solution calls for. The cases are plain tables, with the byte 0x8C
 * standing for π among the keys.
 */
#include <gtest/gtest.h>

#include "question/Parser.h"
#include "question/inputs/RichTextinput.h"
#include "question/text/TextTools.h"

namespace qm::object {
namespace {

TEST(QuestionText, RunsAreCutBetweenGroups) {
    // Words stay whole with the space after them, but one too long for a line is cut: at 0.8 a
    // letter, 21 letters take 16.8 of 17 and a 22nd would need 17.6.
    const struct {
        std::string text;
        float limit;
        bool takeFirstGroup;
        std::string head;
    } cases[] = {
        {"一二三", 2, false, "一二"},
        {"ab cd ef", 5, false, "ab cd "},
        {"1299x", 2, false, "12"},
        {std::string(30, 'x'), 17, false, std::string(21, 'x')},
        {"xxxxxxxxxxxxxxxxxxxx一二", 19, false, "xxxxxxxxxxxxxxxxxxxx一"},
        {"abc def", 1, false, ""},
        {"abc def", 1, true, "abc "},
        {"一\x80二", 9, false, "一"},
        {"\x80二", 9, true, "\x80二"},
        {"\xE4", 9, false, "\xE4"},
    };
    for (const auto& [text, limit, takeFirstGroup, head] : cases) {
        const TextCut cut = utf8_pxdivstr(text, limit, 0.8f, 1, takeFirstGroup);
        EXPECT_EQ(cut.head, head) << text;
        // Head and tail together must give back the text byte for byte, even where it is not valid
        // UTF-8.
        EXPECT_EQ(cut.tail, text.substr(head.size()));
    }
}

TEST(QuestionText, SolutionDecidesExtraKeysAndRoom) {
    EXPECT_EQ(Parser::parseKeys("x+y=π"), "xy=\x8C");
    EXPECT_EQ(Parser::parseKeys(Json::parse(R"({"value": ["2π-1.5", 7, "(a,a) ", "ππ 米"]})")), "\x8C(a,a)");
    // The longest text decides, here "345"; the number 123456 is not counted.
    EXPECT_EQ(RichTextinput::getMaxLength(Json::parse(R"({"value": ["12", "345", 123456]})")), 3);
}

TEST(QuestionText, ASignToFillInIsChosenFromAllThree) {
    const struct {
        const char* solution;
        const char* keys;
    } cases[] = {
        {R"([{"type": "string", "value": ">"}])", "<=>"},
        {R"([{"type": "string", "value": "<"}, {"type": "string", "value": "="}])", "<=>"},
        {R"([{"type": "richtext", "value": "x+y=π"}])", "xy=\x8C"},
        {R"([{"type": "string", "value": "a<b"}])", "a<b"},
        {R"([{"type": "integer", "value": "12"}])", ""},
    };
    for (const auto& [solution, keys] : cases) EXPECT_EQ(RichTextinput::keysToAnswer(Json::parse(solution)), keys);
}

}  // namespace
}  // namespace qm::object
