/*
 * Runs compareAnswer over tables of question items. A row gives a type, the value stored in the
 * item and the answers that must be accepted or refused; check builds the item and tries each
 * answer under the same flags. Values are JSON written with single quotes, so "'5'" is a string
 * and "5" a number.
 */
#include <gtest/gtest.h>

#include "question/Judging.h"
#include "tests/question/QuestionFixture.h"

namespace qm::object {
namespace {

using test::json;

struct Case {
    const char* type;
    std::string expected;
    std::vector<std::string> right;
    std::vector<std::string> wrong;
};

void check(const std::vector<Case>& cases, unsigned flags = 0) {
    for (const auto& [type, expected, right, wrong] : cases) {
        const Json item{{"type", type}, {"value", json(expected)}};
        for (const auto& answer : right)
            EXPECT_TRUE(compareAnswer(item, json(answer), flags)) << answer << " for " << item;
        for (const auto& answer : wrong)
            EXPECT_FALSE(compareAnswer(item, json(answer), flags)) << answer << " for " << item;
    }
}

TEST(Judging, NumbersAreReadWhole) {
    // Spaces, leading zeros, a plus sign and a trailing ".0" make no difference, but a character
    // left over after the number refuses the whole answer.
    check({
        {"integer",
         "5",
         {"'5'", "'05'", "' 5'", "'5 '", "'5.0'", "'+5'", "5", "['5']"},
         {"'5.5'", "'5+3'", "'5x'", "'-5'", "''", "null"}},
        {"integer", "'1 000'", {"'1000'"}, {"'1'"}},
        {"integer", "'0'", {"'0'", "'00'"}, {"'-'", "'.'", "'x'", "'-0'"}},
        {"integer", "'12 cm'", {"'12'", "'12cm'", "'12 cm'"}, {"'12m'"}},
        {"integer", "'x'", {}, {"'x'", "'0'"}},
        {"numeric", "'3。5'", {"'3.5'", "'3.50'"}, {"'3'", "'3.5.1'", "'3.5-1'"}},
        {"float", "'　0．25'", {"'0.25'", "'.25'"}, {"'25'"}},
        {"numeric", "-0.5", {"'-0.5'"}, {"'0.5'", "'--0.5'"}},
    });
}

TEST(Judging, TextsAndFormulas) {
    // Sums match in any order of their terms, signs included, so '-b+a' equals 'a-b'. An empty
    // expected value is matched by nothing, not even by an empty answer.
    check({
        {"string", "'1 2'", {"'12'"}, {"'1 2'"}},
        {"string", "'a + b'", {"'b+a'"}, {"'a'", "'a+b+b'", "'A+b'"}},
        {"string", "'a-b'", {"'-b+a'"}, {"'b-a'"}},
        {"richtext", "'x+x+1'", {"'x+1+x'"}, {"'x+1'"}},
        {"richtext", "'4π'", {"'4π'"}, {"'4'"}},
        {"string", "''", {}, {"''"}},
        {"bool", "'t'", {"'T'"}, {"'F'", "'TT'"}},
        {"string", "['A','C']", {"['A','C']"}, {"['C','A']", "['A']", "'A'", "[]"}},
        {"string", "['A']", {"'A'"}, {"'B'"}},
        {"essay", "'A'", {}, {"'A'"}},
    });
    // Without an object or a type to judge by, even identical text is refused.
    EXPECT_FALSE(compareAnswer("A", "A"));
    EXPECT_FALSE(compareAnswer({{"value", "A"}}, "A"));
}

TEST(Judging, FractionsMustBeAsWritten) {
    check({
        {"fraction", "[1,2]", {"['1','2']"}, {"['2','4']", "['1+1','2']", "['1','2','0']", "['1']", "'1/2'"}},
        {"fraction", "[0,5]", {"['0','5']"}, {"['','5']"}},
        {"fraction", "['π','6']", {"['π','6']"}, {"['0','6']", "['1','6']"}},
    });
}

TEST(Judging, EquivalentFractionsCountWhenAskedFor) {
    // 2/4 equals 1/2 because 1*4 = 2*2. That product test would also hold for 0/0, so a zero
    // denominator has to be refused separately.
    check(
        {
            {"fraction", "[1,2]", {"['2','4']"}, {"['2','3']", "['0','0']", "['1','0']", "['','']"}},
            {"fraction", "[0,5]", {"['0','5']", "['0','7']"}, {"['','5']", "['0','0']", "['1','5']"}},
            {"fraction", "[1,2,3]", {"['2','4','3']"}, {"['1','2','2']", "['1','2','']"}},
        },
        kAcceptEquivalentFractions);
}

}  // namespace
}  // namespace qm::object
