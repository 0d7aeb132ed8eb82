/*
 * Checks the small base helpers by tables of inputs and expected results: digests, the type of a
 * request parameter, relative path checks and text replacement. The last test compares processor
 * times of two text lengths instead of results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/Digest.h"
#include "base/RequestParamData.h"
#include "base/SafePath.h"
#include "base/Text.h"
#include "tests/support/Measuring.h"

namespace qm {
namespace {

TEST(Digest, MatchesTheStandardVectors) {
    EXPECT_EQ(MD5("").toStr(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5("abc").toStr(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(crc32("123456789"), 0xCBF43926);
}

TEST(RequestParamData, TakesItsTypeFromTheValue) {
    using enum RequestParamData::Type;
    // The C++ type decides, not the size of the number: 7 given as 64 bits stays Int64, and a
    // literal 0 is an Int, not a null text.
    const std::vector<RequestParamData> params{{"a", "x"}, {"b", -5}, {"c", std::int64_t{7}}, {"d", 0}};
    EXPECT_EQ(params[1].value, "-5");
    EXPECT_EQ(std::tuple(params[0].type, params[1].type, params[2].type, params[3].type),
              std::tuple(Text, Int, Int64, Int));
}

TEST(SafePath, KeepsNamesInsideTheirDirectory) {
    for (const char* path : {"a", "a/b.zip", "a..b", "./a", "..a/b"}) EXPECT_TRUE(isSafeRelativePath(path)) << path;
    // "a/.." leads back to the directory itself, so like "." it names nothing inside it.
    for (const char* path : {"", ".", "./", "/etc", "..", "a/../../b", "a/.."})
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
    // The length of 4 keeps the zero byte and the x; without it the string would end at the zero
    // and test only "..".
    EXPECT_FALSE(isSafeRelativePath(std::string("..\0x", 4)));
    EXPECT_FALSE(isSafeFileName("a/b"));
}

TEST(Text, ReplacesEveryOccurrenceOnce) {
    // The search goes on after what was put in, so "a-a" with a doubled gives "aa-aa" and does not
    // loop. Matches are taken from the left: "aaa" gives "ba". An empty pattern changes nothing.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"a-a", "a", "aa", "aa-aa"}, {"aaa", "aa", "b", "ba"}, {"x[br][br]", "[br]", "\n", "x\n\n"},
        {"abc", "", "-", "abc"},     {"abc", "d", "-", "abc"}, {"", "a", "b", ""},
    };
    for (const auto& [text, from, to, replaced] : cases) EXPECT_EQ(replaceAll(text, from, to), replaced) << text;
}

// Whole question texts and answers pass through it. Replacing in place moved the rest of the text at each occurrence,
// so that sixteen times as many cost hundreds of times as much. The margin allows for a loaded machine.
TEST(Text, ReplacingCostsNoMoreThanTheLengthOfTheText) {
    for (const auto& [from, to] : {std::pair{"&nbsp;", " "}, {"[br]", "\n"}, {"$", "{$outer_no}"}}) {
        const auto replacing = [&](int count) {
            std::string text;
            for (int i = 0; i < count; ++i) text.append("x").append(from);
            return test::leastProcessorTime(
                [&] { EXPECT_EQ(replaceAll(text, from, to).size(), count * (1 + std::strlen(to))); });
        };
        const double shortTime = replacing(2'000);
        const double longTime = replacing(32'000);
        // The longer text is 16 times the shorter; a cost that grew with the square would be 256
        // times, well past the 64 allowed.
        EXPECT_TRUE(test::grewLessThan(64, shortTime, longTime)) << from;
    }
}

}  // namespace
}  // namespace qm
