#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/Json.h"
#include "base/NameHash.h"
#include "base/Text.h"
#include "tests/support/Measuring.h"
#include "tests/support/PeakMemory.h"

// What this thread has allocated through `new`, counted by the replacements below; the document's own storage comes
// from malloc and is not counted.
thread_local std::size_t allocationsOnThisThread = 0;

// The replacements pair malloc with free on purpose. Once they are inlined, the compiler sees a `new` released by
// `free` and warns of a mismatch that is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocationsOnThisThread;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

namespace qm {
namespace {

TEST(Json, ReadsWhatIsNotThereAsNothing) {
    const auto reply = Json::parse(R"({"data": {"items": [{"id": 7, "name": "分数", "rate": 0.5}]}})");
    const auto& item = reply["data"]["items"][0];
    EXPECT_EQ(item["id"].asInt(), 7);
    EXPECT_EQ(item["name"], "分数");
    EXPECT_EQ(item["id"].asDouble(), 7);

    EXPECT_EQ(item["name"].asInt(), 0);
    EXPECT_EQ(item["rate"].asInt(-1), -1);
    EXPECT_EQ(item["id"].asString(), "");
    EXPECT_TRUE(reply["data"]["items"][-1]["id"][3]["x"].isNull());
    EXPECT_TRUE(item.elements().empty());
    EXPECT_TRUE(item["id"].members().empty());
}

TEST(Json, ChangesInPlaceAndKeepsOrder) {
    Json value{{"a", 1}, {"b", 2}};
    value.SetMember("a", 3);
    value.at("b").at("c") = Json::array({1});
    value.at("b").at("c").PushBack().at("d") = true;
    value.at("e") = 5'000'000'000;
    value.RemoveMember("a");
    EXPECT_EQ(value.dump(), R"({"b":{"c":[1,{"d":true}]},"e":5000000000})");
}

TEST(Json, WritesToTheWrongTypeAreHarmless) {
    Json list = Json::array();
    list.SetMember("a", 1);
    EXPECT_EQ(list.dump(), "[]");

    Json object = Json::object();
    object.PushBack(1) = "scribble";
    EXPECT_TRUE(object.PushBack(2).isNull());
    EXPECT_EQ(object.dump(), "{}");
}

TEST(Json, CopiesAreDeepEvenFromItsOwnPart) {
    auto value = Json::parse(R"({"inner": {"text": "long enough to live on the heap"}})");
    Json copy = value;
    copy.at("inner").at("text") = "changed";
    value.CloneFrom(value["inner"]);
    EXPECT_EQ(value.dump(), R"({"text":"long enough to live on the heap"})");
}

TEST(Json, ACloneCutsEveryTextAtItsFirstZeroByte) {
    using namespace std::string_view_literals;
    Json source{{"name", "ab\0cd"sv}, {"list", Json::array({"x\0y"sv, 5, 0.5, true, nullptr})}};
    Json clone;
    clone.CloneFrom(source);
    EXPECT_EQ(clone["name"].view(), "ab"sv);
    EXPECT_EQ(clone["list"][0].view(), "x"sv);
    EXPECT_EQ(clone, Json::parse(R"({"name": "ab", "list": ["x", 5, 0.5, true, null]})"));
    EXPECT_TRUE(clone["list"][1].isInt());

    // Two texts that differ only past the zero make equal clones.
    Json other;
    other.CloneFrom(Json("ab\0zz"sv));
    EXPECT_EQ(other, clone["name"]);
}

// {"m0":0,"m1":1,...}, or the same numbers as an array.
std::string numbered(int count, bool object) {
    std::string text(1, object ? '{' : '[');
    for (int i = 0; i < count; ++i) text += (object ? "\"m" + std::to_string(i) + "\":" : "") + std::to_string(i) + ",";
    text.back() = object ? '}' : ']';
    return text;
}

TEST(Json, ARepeatedNameKeepsItsPlaceAndItsLaterValue) {
    EXPECT_EQ(Json::parse(R"({"a": [1, {"b": "c"}], "a": 2})").dump(), R"({"a":2})");
    EXPECT_EQ(Json::parse(R"({"a": 1, "b": {"a": 0, "a": 5}, "a": 3, "c": 4, "b": {"x": 6}})").dump(),
              R"({"a":3,"b":{"x":6},"c":4})");

    std::string many = numbered(1000, true);
    many.back() = ',';
    many += R"("m3": "late", "m999": [1], "m3": "later", "extra": true})";
    const Json value = Json::parse(many);
    ASSERT_EQ(value.size(), 1001);
    EXPECT_EQ(value.members()[3].name, "m3");
    EXPECT_EQ(value.members()[3].value, "later");
    EXPECT_EQ(value["m999"].dump(), "[1]");
    EXPECT_EQ(value.members()[1000].name, "extra");
    EXPECT_EQ(value["m500"], 500);
}

// Replies are parsed on the main thread, and an object once cost its member count squared: a thousand times an array
// of this size. The margin allows for a loaded machine.
TEST(Json, AnObjectParsesAboutAsFastAsAnArray) {
    const std::string object = numbered(60'000, true);
    const std::string array = numbered(60'000, false);
    const double objectTime = test::leastProcessorTime([&] { EXPECT_EQ(Json::parse(object).size(), 60'000); });
    const double arrayTime = test::leastProcessorTime([&] { EXPECT_EQ(Json::parse(array).size(), 60'000); });
    EXPECT_TRUE(test::grewLessThan(40, arrayTime, objectTime));
}

// Each name of a parsed object is looked for among the earlier ones, to keep the last of a repeated name. Through a
// table of a node for each name, an object of 400,000 members (a style's member copied under numbered names) took six
// times as long as an array of its names. The time of such a table is mostly in its nodes' allocations and in
// reaching them, and a loaded machine adds as much again to a time, so the allocations are counted, not timed.
TEST(Json, ManyMembersParseWithoutAnAllocationForEachName) {
    constexpr int kCount = 30'000;
    std::string object = "{";
    for (int i = 0; i < kCount; ++i) object += format("\"m%d\":%d,", i, i);
    object.back() = '}';
    const std::size_t before = allocationsOnThisThread;
    EXPECT_EQ(Json::parse(object).size(), kCount);
    EXPECT_LT(allocationsOnThisThread - before, kCount / 100);
}

// The names of a parsed object go into an open table of twice as many slots, a power of two. Names whose hashes fall
// into its first 1,024 slots, found by trying numbered ones against the table's own hash, crowded there: 30,000 of
// them took 100 times as long as as many plain names.
TEST(Json, NamesThatCrowdTheTableParseAsFastAsPlainOnes) {
    constexpr int kCount = 30'000;
    constexpr std::uint64_t kSlots = 65'536;
    std::string plain = "{", crowded = "{";
    for (int i = 0; i < kCount; ++i) plain += format("\"n%d\":0,", i);
    for (int i = 0, found = 0; found < kCount; ++i) {
        const std::string name = format("n%d", i);
        if ((nameHash(name) & (kSlots - 1)) >= 1024) continue;
        crowded += "\"" + name + "\":0,";
        ++found;
    }
    plain.back() = crowded.back() = '}';
    const double plainTime = test::leastProcessorTime([&] { EXPECT_EQ(Json::parse(plain).size(), kCount); }, 3);
    const double crowdedTime = test::leastProcessorTime([&] { EXPECT_EQ(Json::parse(crowded).size(), kCount); }, 3);
    EXPECT_TRUE(test::grewLessThan(4, plainTime, crowdedTime));
}

// Members merged one by one each looked for their name among all the others: 40,000 members took 5.8 s. Merged in one
// pass, whether few or many, they give what merging them one by one does.
TEST(Json, MembersMergeInOnePassAsOneByOne) {
    const auto oneByOne = [](Json into, const Json& source) {
        for (const auto& [name, value] : source.members()) into.SetMember(name.view(), value);
        return into;
    };
    const Json into = Json::parse(R"({"a": 1, "b": {"c": 2}, "d": 3})");
    for (const Json& source : {Json::parse(R"({"b": 5, "e": [6], "a": {"x": 7}})"), Json::object(), Json(4),
                               Json::parse(numbered(40, true)), Json::parse(R"({"d": null, "m0": 1})")}) {
        Json merged = into;
        merged.SetMembers(source);
        EXPECT_EQ(merged.dump(), oneByOne(into, source).dump()) << source;
    }
    Json many = Json::parse(numbered(100, true));
    many.SetMembers(Json::parse(R"({"m99": "last", "m0": "first", "new": 1})"));
    EXPECT_EQ(many.members()[0].value, "first");
    EXPECT_EQ(many.members()[99].value, "last");
    EXPECT_EQ(many.members()[100].name, "new");
    Json number = 1;
    number.SetMembers(into);
    EXPECT_EQ(number, 1);

    const auto mergeTime = [](int count) {
        const Json source = Json::parse(numbered(count, true));
        return test::leastProcessorTime([&] {
            Json merged = Json::object();
            merged.SetMembers(source);
            merged.SetMembers(source);
            Json clone;
            clone.CloneFrom(merged);
            EXPECT_EQ(clone.size(), count);
        });
    };
    const double fewTime = mergeTime(2000);
    const double manyTime = mergeTime(32'000);
    EXPECT_TRUE(test::grewLessThan(40, fewTime, manyTime));
}

// A parsed container holds what it was given. One that grew as it filled gave each member or element of a few bytes
// room for 16, and 2 MB of small objects came to 130 MiB.
TEST(Json, SmallContainersCostAboutWhatTheirTextDoes) {
    for (const std::string_view piece : {R"({"a":0},)", "[0],", R"({"a":[0,{"b":""}]},)"}) {
        std::string text = "[";
        int pieces = 0;
        for (; text.size() < 1 << 20; ++pieces) text += piece;
        text.back() = ']';
        // Whatever else the process does only adds to a peak, so the lesser of two is the truer.
        std::optional<Json> value;
        std::size_t peak = SIZE_MAX;
        for (int tries = 0; tries < 2; ++tries) {
            value.reset();
            peak = std::min(peak, test::peakMemoryOf([&] { value = Json::tryParse(text); }));
        }
        ASSERT_TRUE(value) << piece;
        EXPECT_EQ(value->size(), pieces) << piece;
        EXPECT_LT(peak, 16 * text.size()) << piece << ": " << peak / test::kMiB << " MiB";
    }
}

TEST(Json, RefusesWhatIsNotJson) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Json::tryParse(nested(100)));
    for (const std::string& text :
         {std::string(), std::string("<html>"), std::string("{\"a\":"), std::string("{} x"), nested(100'000)}) {
        EXPECT_FALSE(Json::tryParse(text)) << text.substr(0, 20);
    }
}

TEST(Json, AnyValueHasAText) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"k": [1, 2]})", R"({"k":[1,2]})"},           {R"("a\"b")", "a\"b"}, {"-5", "-5"},     {"0.5", "0.500000"},
        {"18446744073709551615", "18446744073709551615"}, {"null", "NULL"},      {"true", "TRUE"}, {"false", "FLASE"}};
    for (const auto& [json, text] : cases) EXPECT_EQ(Json::parse(json).GetContentString(), text);
}

}  // namespace
}  // namespace qm
