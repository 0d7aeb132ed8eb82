#pragma once

#include <rapidjson/document.h>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm::vjson {

struct Member;
struct Field;

// A JSON value over RapidJSON's, with two differences: it owns its memory (copying is deep, no allocator is
// passed) and it reads leniently. A missing member or a wrong type reads as null, 0 or "":
//     int coins = reply["data"]["items"][0]["coins"].asInt();
//     Json intent{{"stage_id", 7}, {"tags", Json::array({"new", "timed"})}};
// Members keep their order. A reference into a value dies when its container grows or is replaced.
class GenericValue {
public:
    GenericValue() = default;
    GenericValue(std::nullptr_t) {}
    template <std::same_as<bool> B>
    GenericValue(B value) : raw_(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) GenericValue(I value)
        : raw_(static_cast<std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>>(value)) {}
    GenericValue(double value);
    GenericValue(std::string_view text);
    GenericValue(const std::string& text) : GenericValue(std::string_view(text)) {}
    GenericValue(const char* text) : GenericValue(std::string_view(text)) {}
    GenericValue(std::initializer_list<Field> members);

    GenericValue(const GenericValue& other);
    GenericValue(GenericValue&& other) noexcept;
    GenericValue& operator=(GenericValue other) noexcept;
    ~GenericValue();

    static GenericValue object();
    static GenericValue array(std::initializer_list<GenericValue> elements = {});
    static const GenericValue& null();

    // Nothing when the text is not JSON or is nested deeper than budget::kJsonDepth.
    static std::optional<GenericValue> tryParse(std::string_view text);
    // Null in those cases.
    static GenericValue parse(std::string_view text);
    // Compact JSON text.
    std::string dump() const;
    // Any value as text: strings bare, containers compact, "NULL", "TRUE", "FLASE", six decimals for a double.
    std::string GetContentString() const;

    bool isNull() const { return raw_.IsNull(); }
    bool isBool() const { return raw_.IsBool(); }
    bool isTrue() const { return raw_.IsTrue(); }
    bool isInt() const { return raw_.IsInt(); }
    bool isInt64() const { return raw_.IsInt64(); }
    bool isDouble() const { return raw_.IsDouble(); }
    bool isNumber() const { return raw_.IsNumber(); }
    bool isString() const { return raw_.IsString(); }
    bool isArray() const { return raw_.IsArray(); }
    bool isObject() const { return raw_.IsObject(); }

    // The fallback unless the value has that type: a double or a string is not an integer.
    int asInt(int fallback = 0) const { return isInt() ? raw_.GetInt() : fallback; }
    std::int64_t asInt64(std::int64_t fallback = 0) const { return isInt64() ? raw_.GetInt64() : fallback; }
    double asDouble(double fallback = 0) const { return isNumber() ? raw_.GetDouble() : fallback; }
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    bool asBool(bool fallback = false) const { return isBool() ? raw_.GetBool() : fallback; }
    std::string asString(std::string_view fallback = {}) const { return std::string(isString() ? view() : fallback); }
    // The string without a copy.
    std::string_view view() const {
        return isString() ? std::string_view(raw_.GetString(), raw_.GetStringLength()) : "";
    }

    const GenericValue& operator[](std::string_view name) const;
    template <std::integral I>
    const GenericValue& operator[](I index) const {
        const auto items = elements();
        return static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)] : null();
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }
    const GenericValue* find(std::string_view name) const;
    GenericValue* find(std::string_view name);

    // The number of elements or members; 0 for any other value.
    int size() const;
    bool empty() const { return size() == 0; }
    // Empty ranges for the wrong type: `for (const auto& [name, value] : json.members())`.
    std::span<const GenericValue> elements() const;
    std::span<GenericValue> elements();
    std::span<const Member> members() const;
    std::span<Member> members();

    // Replaces or appends a member. Does nothing unless this is an object.
    void SetMember(std::string_view name, GenericValue value);
    // SetMember of each member of `source` in its order, in one pass over both: a member named in both takes the
    // value of `source` in its place, and the others of `source` come after. Does nothing unless this is an object.
    void SetMembers(GenericValue source);
    // The member, appended as null when missing; a value that is no object becomes one. `json.at("a").at("b") = 1`.
    GenericValue& at(std::string_view name);
    void RemoveMember(std::string_view name);
    // Appends and returns the new element. Unless this is an array, it returns a scratch null instead.
    GenericValue& PushBack(GenericValue value = {});
    void eraseElement(int index);
    // Becomes a deep copy of `source`, which may be a part of this value. Unlike a plain copy, every string is
    // cut at its first zero byte.
    void CloneFrom(const GenericValue& source);

    // Deep; member order does not count. `json["type"] == "stage"` works as it reads.
    bool operator==(const GenericValue& other) const { return raw_ == other.raw_; }

private:
    using Raw = rapidjson::GenericValue<rapidjson::UTF8<>, rapidjson::CrtAllocator>;
    class Builder;

    static void keepLastOfEachName(GenericValue& object);
    static GenericValue cloneOf(const GenericValue& source);

    // The only member: RapidJSON's arrays of values and of members are viewed as arrays of this class.
    Raw raw_;
};

struct Member {
    GenericValue name;  // a string: `name.view()`
    GenericValue value;
};

struct Field {
    std::string_view name;
    GenericValue value;
};

// Every value owns its memory, so a document is just its root.
using GenericDocument = GenericValue;

std::ostream& operator<<(std::ostream& out, const GenericValue& value);

}  // namespace qm::vjson

namespace qm {
using Json = vjson::GenericValue;
}
