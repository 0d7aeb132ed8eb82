#include <gtest/gtest.h>

#include "base/Digest.h"
#include "base/RequestParamData.h"
#include "base/SafePath.h"

namespace qm {
namespace {

TEST(Digest, MatchesTheStandardVectors) {
    EXPECT_EQ(MD5("").toStr(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5("abc").toStr(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(crc32("123456789"), 0xCBF43926);
}

TEST(RequestParamData, TakesItsTypeFromTheValue) {
    using enum RequestParamData::Type;
    const std::vector<RequestParamData> params{{"a", "x"}, {"b", -5}, {"c", std::int64_t{7}}, {"d", 0}};
    EXPECT_EQ(params[1].value, "-5");
    EXPECT_EQ(std::tuple(params[0].type, params[1].type, params[2].type, params[3].type),
              std::tuple(Text, Int, Int64, Int));
}

TEST(SafePath, KeepsNamesInsideTheirDirectory) {
    for (const char* path : {"a", "a/b.zip", "a..b", "./a", "..a/b"}) EXPECT_TRUE(isSafeRelativePath(path)) << path;
    for (const char* path : {"", ".", "./", "/etc", "..", "a/../../b", "a/.."})
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
    EXPECT_FALSE(isSafeRelativePath(std::string("..\0x", 4)));
    EXPECT_FALSE(isSafeFileName("a/b"));
}

}  // namespace
}  // namespace qm
