/*
 * Looks up the named entries of a style file and turns them into numbers, positions, colours,
 * conditions and texts. Readers are cached by file name. Texts pass through getStringByString,
 * which fills in the {$name} placeholders from the caller's parameters or from those of the
 * templates being built, and charges the result to the budget of the running build. Conditions
 * compare such finished texts, so parameters can steer which colour or node is chosen.
 */
#include "ui/style/Magician.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Stage.h"
#include "engine/text/Utf8.h"
#include "ui/text/HexColor.h"

namespace qm {
namespace {

// Up to this many members a name is looked for among them in turn, which costs less than a table.
constexpr int kFewEntries = 16;

struct StyleCache : Singleton<StyleCache> {
    std::map<std::string, RefPtr<Magician>> byFile;
};

// The decimal digits [AAA]RRRGGGBBB.
Color decimalColor(std::int64_t digits) {
    constexpr std::int64_t kAlphaUnit = 1000000000;
    const auto group = [digits](std::int64_t unit) { return static_cast<int>(digits / unit % 1000); };
    // 128255000064 gives alpha 128, red 255, green 0 and blue 64. Nine digits or fewer have no
    // alpha group and are opaque; so is an alpha written as 000, since leading zeros do not count
    // in a number.
    const int alpha = digits > kAlphaUnit ? static_cast<int>(digits / kAlphaUnit % 256) : 255;
    return {group(1000000), group(1000), group(1), alpha};
}

}  // namespace

Magician* Magician::getInstance(const std::string& file, float visibleWidth, float visibleHeight) {
    // The file name alone is the key, so callers with different sizes share one reader, and the
    // size set below holds for all of them until the next call.
    auto& cached = StyleCache::getInstance()->byFile[file];
    if (!cached) cached = createWithFile(file, visibleWidth, visibleHeight);
    cached->setVisibleSize(visibleWidth, visibleHeight);
    return cached;
}

Magician* Magician::getInstance(const std::string& file) {
    return getInstance(file, windowSize().width, windowSize().height);
}

// Drops the cache's reference, so a plain pointer from getInstance must not be used afterwards
// unless something else holds the reader.
void Magician::destoryInstance(const std::string& file) {
    StyleCache::getInstance()->byFile.erase(file);
}

void Magician::destoryAllInstance() {
    StyleCache::destroyInstance();
}

RefPtr<Magician> Magician::createWithFile(const std::string& file, float visibleWidth, float visibleHeight) {
    const Json document = Json::parse(FileUtils::getInstance()->read(file).value_or(""));
    return makeRef<Magician>(document["data"], visibleWidth, visibleHeight);
}

// The first of a repeated name, as a look among the members finds.
Magician::NameIndex Magician::indexOf(const Json& object) {
    NameIndex index;
    index.reserve(object.members().size());
    // Keys and values point into the object, so the index is good only while that object stays in
    // place and unchanged.
    for (const auto& [name, value] : object.members()) index.try_emplace(name.view(), &value);
    return index;
}

const Json* Magician::lookUp(const NameIndex& index, std::string_view name) {
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

Magician::Magician(Json entries, float visibleWidth, float visibleHeight)
    : entries_(std::move(entries)), visible_(visibleWidth, visibleHeight) {
    // Indexes the member, not the argument, which has been moved from. With 16 entries there is no
    // table; with 17 there is.
    if (entries_.size() > kFewEntries) byName_ = indexOf(entries_);
}

const Json* Magician::entry(std::string_view name) const {
    return byName_.empty() ? entries_.find(name) : lookUp(byName_, name);
}

bool Magician::hasValue(const std::string& name) const {
    return entry(name) != nullptr;
}

const Json& Magician::getValue(const std::string& name) const {
    const Json* value = entry(name);
    return value ? *value : Json::null();
}

const Json& Magician::getValue(const std::string& name, const std::string& member) const {
    return getValue(name)[member];
}

const Json& Magician::resolve(const Json& spec) const {
    // The name may hold placeholders itself: with kind = "big", "{$kind}_row" finds the entry
    // "big_row". Only one step is taken, so an entry that is a string comes back as that string.
    return spec.isString() ? getValue(parseText(spec)) : spec;
}

int Magician::getInt(const std::string& name) const {
    return getValue(name).asInt();
}

double Magician::getDouble(const std::string& name) const {
    return getValue(name).asDouble();
}

std::string Magician::getString(const std::string& name) const {
    return parseText(getValue(name));
}

Vec2 Magician::getPos(const std::string& name) const {
    return parsePos(getValue(name));
}

Vec2 Magician::getRepeatPos(const std::string& name, int n) const {
    // Counts from 1: with "pos" x 100 and "delta" x 40, n = 3 gives 180, and n = 1 the plain
    // position.
    return parsePos(getValue(name, "pos")) + parsePos(getValue(name, "delta")) * static_cast<float>(n - 1);
}

Size Magician::getSize(const std::string& name) const {
    return parseSize(getValue(name));
}

Color Magician::getColor(const std::string& name) const {
    return parseColor(getValue(name));
}

std::string Magician::getStringByString(const std::string& text) const {
    // Called on its own, this starts a fresh budget; inside a builder it draws on what that build
    // has left.
    const BuildScope build(*this);
    std::string result;
    // What the build still has room for, and never half a character; after a cut, nothing more.
    const auto write = [&](std::string_view piece) {
        if (piece.size() > budget_.textBytes) {
            // Looks at the first byte that would be left out. If a three-byte character has room
            // for two, bytes 2 and 1 are continuations, so the cut moves back to 0 and the whole
            // character goes.
            std::size_t fits = budget_.textBytes;
            while (fits > 0 && isUtf8Continuation(piece[fits])) --fits;
            piece = piece.substr(0, fits);
            budget_.textBytes = 0;
        } else {
            budget_.textBytes -= piece.size();
        }
        result += piece;
        return budget_.textBytes > 0;
    };
    // A placeholder spends its own length at least, so that one that comes to nothing is not free.
    const auto spend = [&](std::size_t bytes) {
        budget_.textBytes -= std::min(bytes, budget_.textBytes);
        return budget_.textBytes > 0;
    };
    const std::string_view whole = text;
    size_t copied = 0;
    for (size_t open = whole.find("{$"); open != std::string::npos; open = whole.find("{$", copied)) {
        if (!write(whole.substr(copied, open - copied))) return result;
        const size_t close = whole.find('}', open);
        // With no closing brace, everything from the "{$" on is dropped.
        if (close == std::string::npos) return result;
        const std::string_view value = paramValue(whole.substr(open + 2, close - open - 2));
        const std::size_t own = close + 1 - open;
        // "{$name}" is 7 bytes long: a value of 2 bytes is charged 5 here and 2 when written,
        // while one of 20 is charged just its 20.
        if (value.size() < own && !spend(own - value.size())) return result;
        if (!write(value)) return result;
        // The search goes on behind the brace in the source text, so a "{$" inside a value is
        // never expanded.
        copied = close + 1;
    }
    write(whole.substr(copied));
    return result;
}

std::string_view Magician::paramValue(std::string_view name) const {
    if (name.empty()) return {};
    // Parameters from setParams win over those of templates, even when their value is empty.
    if (const auto found = params_.find(name); found != params_.end()) return found->second;
    const auto given = templateParams_.find(name);
    return given == templateParams_.end() || given->second.empty() ? std::string_view() : given->second.back();
}

void Magician::giveParameters(const Json& params) {
    for (const auto& [name, value] : params.members()) {
        // Stores views, so `params` must stay alive until takeParameters gets the same object.
        // Both skip values that are not strings, which keeps pushes and pops paired. An emptied
        // list stays in the map, hence the test for empty in paramValue.
        if (value.isString()) templateParams_[name.view()].push_back(value.view());
    }
}

void Magician::takeParameters(const Json& params) {
    for (const auto& [name, value] : params.members()) {
        if (value.isString()) templateParams_[name.view()].pop_back();
    }
}

Vec2 Magician::parsePos(const Json& value) const {
    // The plain part and the share of the visible size add up: x 20 with px 0.5 on a width of 1920
    // gives 980.
    return {value["x"].asFloat() + value["px"].asFloat() * visible_.width,
            value["y"].asFloat() + value["py"].asFloat() * visible_.height};
}

Size Magician::parseSize(const Json& value) const {
    return {value["w"].asFloat() + value["pw"].asFloat() * visible_.width,
            value["h"].asFloat() + value["ph"].asFloat() * visible_.height};
}

Color Magician::parseColor(const Json& value) const {
    if (value.isString()) return parseHexColor(value.view()).value_or(kTransparent);
    if (value.isInt64()) return decimalColor(value.asInt64());
    if (!value.isArray()) return kBlack;
    for (const Json& choice : value.elements()) {
        // The first choice that matches wins, and its value may be any form of colour, even
        // another list.
        if (matchCondition(choice["condition"])) return parseColor(choice["value"]);
    }
    return kWhite;
}

bool Magician::matchCondition(const Json& condition) const {
    const std::string_view type = condition["type"].view();
    const Json& value = condition["value"];
    const auto matches = [this](const Json& part) { return matchCondition(part); };
    // all_of holds for nothing at all, so without the array test an "and" that lacks its list
    // would match; any_of fails there by itself.
    if (type == "and") return value.isArray() && std::ranges::all_of(value.elements(), matches);
    if (type == "or") return std::ranges::any_of(value.elements(), matches);

    const std::string text = parseText(value);
    if (type == "yes") return text == "T";
    if (type == "empty") return text.empty();
    if (type == "not_empty") return !text.empty();
    // Placeholders are replaced in the value only; "compare" is taken literally.
    if (type == "equal") return text == condition["compare"].view();
    if (type == "not_equal") return text != condition["compare"].view();
    return false;
}

}  // namespace qm
