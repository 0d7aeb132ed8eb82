/*
 * Turns a JSON document into a hostile one in place. A reply is split so that its inner parts get
 * draws of their own, and a draw takes one of two ways: one extreme figure for many numbers, or
 * some member names whose values are dropped or replaced by type. The choices come from the seeded
 * dice, so adding, removing or reordering a roll changes what a given seed produces. The count of
 * huge values left is shared by texts and lists and runs down over the object's life.
 */
#include "tests/journeys/monkey/Spoiler.h"

#include <climits>

namespace qm::test {
namespace {

constexpr std::size_t kHugeBytes = 20'000;

constexpr const char* kBrokenTexts[] = {
    "",
    " ",
    "\n\n\n",
    "0",
    "-1",
    "99999999999999999999",
    "1e999",
    "nan",
    "%s%s%n%999999d",
    "\xff\xfe\xe4\xb8",
    "../../../outside",
    "/",
    "0000-00-00 99:99:99",
    "9999999999-12-31 00:00:00",
    "[[1,{}],null]",
    "<",
    "</div></span><p><span>&#;&#99999999999;&amp",
    R"(<div fontSize="2000000000" color="#zz">大<span fontSize="-5">小</span><span fontSize="0">无</span></div>)",
    R"(<div lineHeight="nan" width="-1"><img src="" width="1e30" height="-1"/><br/>字</div>)",
};

void collectNames(const Json& value, std::set<std::string>& names) {
    for (const auto& [name, member] : value.members()) {
        names.emplace(name.view());
        collectNames(member, names);
    }
    for (const Json& element : value.elements()) collectNames(element, names);
}

// The text must not be empty, or the loop would not end. The last round may overshoot: "<p>" stops
// at 20,001 bytes.
std::string repeated(const std::string& text, std::size_t bytes) {
    std::string result;
    while (result.size() < bytes) result += text;
    return result;
}

}  // namespace

std::set<std::string> Spoiler::spoil(Json& document) {
    if (dice_.chance(0.35f)) {
        const Json figure = dice_.oneOf<Json>({INT_MAX, INT_MAX, INT_MIN, 0, -1, INT64_MAX, INT64_MIN, 1e30});
        spoilFigures(document, figure, dice_.oneOf({0.2f, 0.5f, 0.9f}));
        return {"figures=" + figure.dump()};
    }
    std::set<std::string> names;
    collectNames(document, names);
    if (names.empty()) return names;
    const std::string certain = dice_.oneOf(names);
    const float share = dice_.oneOf({0.03f, 0.1f, 0.3f});
    // The certain name survives, so at least one is left however the rolls fall: of 20 names at a
    // share of 0.03, the other 19 go more often than not.
    std::erase_if(names, [&](const std::string& name) { return name != certain && !dice_.chance(share); });
    spoilMembers(document, names);
    return names;
}

std::set<std::string> Spoiler::spoilReply(Json& reply) {
    if (dice_.chance(0.04f)) return spoil(reply);
    std::set<std::string> names = spoil(reply.at("result"));
    for (auto& [name, part] : reply.at("data").members()) {
        if (name != "items") names.merge(spoil(part));
    }
    for (Json& item : reply.at("data").at("items").elements()) {
        if (dice_.chance(0.85f)) names.merge(spoil(item.at("data")));
    }
    return names;
}

void Spoiler::spoilFigures(Json& value, const Json& figure, float share) {
    if (value.isNumber() && dice_.chance(share)) value = figure;
    for (Json& element : value.elements()) spoilFigures(element, figure, share);
    for (auto& [name, member] : value.members()) {
        // Ids and types stay honest with all that is under them, so that the reply still leads to
        // real content. An array named "ids" is not covered, so its numbers may change.
        const bool leadsSomewhere = name == "id" || name.view().ends_with("_id") || name == "type";
        if (!leadsSomewhere) spoilFigures(member, figure, share);
    }
}

void Spoiler::spoilMembers(Json& value, const std::set<std::string>& names) {
    for (Json& element : value.elements()) spoilMembers(element, names);
    // Changes wait until the loop has ended, since removing a member during it would upset the
    // iteration. The children are spoilt by then, so a drawn object or list may be spoilt twice.
    std::vector<std::string> drawn;
    for (auto& [name, member] : value.members()) {
        spoilMembers(member, names);
        if (names.contains(name.asString()) && dice_.chance(0.7f)) drawn.push_back(name.asString());
    }
    for (const std::string& name : drawn) {
        if (dice_.chance(0.12f)) {
            value.RemoveMember(name);
        } else {
            value.SetMember(name, spoilt(value[name]));
        }
    }
}

Json Spoiler::spoilt(const Json& value) {
    if (dice_.chance(0.2f)) return anyOtherType();
    if (value.isNumber()) return hostileNumber(value);
    if (value.isString()) return hostileText(value.asString());
    if (value.isArray()) return hostileList(value);
    return value.isBool() ? Json(!value.isTrue()) : Json::object();
}

// The value is not looked at, so the type may turn out the same.
Json Spoiler::anyOtherType() {
    return Json::parse(dice_.oneOf({"null", "true", "7", "-2.5", R"("text")", "[]", "{}", "[[null]]", R"({"":{}})"}));
}

Json Spoiler::hostileNumber(const Json& number) {
    return dice_.oneOf<Json>({0, 0, -1, 1, 2, 1000, 30'000'000, INT_MAX, INT_MAX, INT_MIN, INT64_MAX, INT64_MIN, 1e30,
                              -1e300, 1e-30, number.GetContentString()});
}

std::string Spoiler::hostileText(const std::string& text) {
    if (dice_.chance(0.15f)) return text.substr(0, dice_.below(text.size() + 1));
    // The budget is charged only after the roll succeeds; with 3 at the start, the fourth attempt
    // finds 0 and falls through.
    if (dice_.chance(0.1f) && hugeLeft_-- > 0) {
        return repeated(dice_.oneOf<std::string>({text + "长", "W", "<p>", "行\n"}), kHugeBytes);
    }
    return dice_.oneOf(kBrokenTexts);
}

Json Spoiler::hostileList(const Json& list) {
    Json result = Json::array();
    if (list.empty() || dice_.chance(0.3f)) return result;
    if (dice_.chance(0.3f) && hugeLeft_-- > 0) {
        // A list of 100 bytes gets 200 rounds, one of 50 is held to 300, and one of 15,000 still
        // gets 2.
        const std::size_t rounds = std::clamp<std::size_t>(kHugeBytes / list.dump().size(), 2, 300);
        for (std::size_t i = 0; i < rounds * list.size(); ++i) result.PushBack(list[i % list.size()]);
        return result;
    }
    for (const Json& element : list.elements()) {
        if (dice_.chance(0.75f)) result.PushBack(dice_.chance(0.4f) ? spoilt(element) : element);
    }
    return result;
}

}  // namespace qm::test
