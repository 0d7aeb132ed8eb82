#include "base/Json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/NameHash.h"
#include "engine/core/Budgets.h"

namespace qm::vjson {
namespace {

rapidjson::CrtAllocator heap;

// Below this many members a name is looked for among the earlier ones, which costs less than a table.
constexpr std::size_t kFewMembers = 16;

// Where each member's name first occurs.
std::vector<std::size_t> firstOccurrences(std::span<const Member> members) {
    std::vector<std::size_t> first(members.size());
    if (members.size() <= kFewMembers) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            first[i] = i;
            for (std::size_t j = 0; j < i; ++j) {
                if (members[j].name.view() == members[i].name.view()) {
                    first[i] = j;
                    break;
                }
            }
        }
        return first;
    }
    // An open table of at least twice as many slots, each the upper half of a name's hash and the place where it came
    // first: one block of 8 bytes a slot, where a table of nodes would allocate one for each name and reach it through
    // another. A container holds fewer than 2^32 members. The hash is keyed afresh in each process, and each name steps
    // through the table by a stride of its own, so names that share their first slot do not crowd the slots after it.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t at = UINT32_MAX;
    };
    std::size_t size = 1;
    while (size < 2 * members.size()) size *= 2;
    std::vector<Slot> slots(size);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string_view name = members[i].name.view();
        const std::uint64_t full = nameHash(name);
        const auto hash = static_cast<std::uint32_t>(full >> 32);
        // Odd, so that it reaches every slot of a table of a power of two.
        const std::size_t stride = hash | 1;
        std::size_t slot = full & (size - 1);
        while (slots[slot].at != UINT32_MAX &&
               (slots[slot].hash != hash || members[slots[slot].at].name.view() != name))
            slot = (slot + stride) & (size - 1);
        if (slots[slot].at == UINT32_MAX) slots[slot] = {hash, static_cast<std::uint32_t>(i)};
        first[i] = slots[slot].at;
    }
    return first;
}

}  // namespace

// Hands the reader's events to the library's own document, which gives each container exactly the room that it
// holds (growing one as it fills would give a member or an element of a few bytes room for 16), and stops past
// budget::kJsonDepth. A name that occurs twice keeps its later value.
class GenericValue::Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::CrtAllocator, rapidjson::CrtAllocator>;

    explicit Builder(Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(std::int64_t value) { return document_.Int64(value); }
    bool Uint64(std::uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(std::isfinite(value) ? value : 0.0); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return document_.String(text, length, true); }
    bool Key(const char* text, rapidjson::SizeType length, bool) { return document_.Key(text, length, true); }
    bool StartObject() { return ++depth_ <= budget::kJsonDepth && document_.StartObject(); }
    bool StartArray() { return ++depth_ <= budget::kJsonDepth && document_.StartArray(); }
    bool EndObject(rapidjson::SizeType count) {
        --depth_;
        return document_.EndObject(count);
    }
    bool EndArray(rapidjson::SizeType count) {
        --depth_;
        return document_.EndArray(count);
    }

    // The document's value, with each repeated name dropped from every object in it.
    static GenericValue take(Document& document) {
        GenericValue root;
        root.raw_.Swap(document);
        std::vector<GenericValue*> pending{&root};
        while (!pending.empty()) {
            GenericValue& value = *pending.back();
            pending.pop_back();
            if (value.isObject()) keepLastOfEachName(value);
            for (auto& element : value.elements()) pending.push_back(&element);
            for (auto& member : value.members()) pending.push_back(&member.value);
        }
        return root;
    }

private:
    Document& document_;
    int depth_ = 0;
};

// A name that occurs twice keeps the place where it came first and the value that came last, as `at` would give.
void GenericValue::keepLastOfEachName(GenericValue& object) {
    const auto members = object.members();
    const std::vector<std::size_t> first = firstOccurrences(members);
    bool repeated = false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (first[i] == i) continue;
        members[first[i]].value = std::move(members[i].value);
        repeated = true;
    }
    if (!repeated) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (first[i] == i) std::swap(members[kept++], members[i]);
    }
    object.raw_.EraseMember(object.raw_.MemberBegin() + static_cast<std::ptrdiff_t>(kept), object.raw_.MemberEnd());
}

// JSON cannot spell an infinity or a NaN, and one would make the whole text unwritable.
GenericValue::GenericValue(double value) : raw_(std::isfinite(value) ? value : 0.0) {}

GenericValue::GenericValue(std::string_view text)
    : raw_(text.empty() ? "" : text.data(), static_cast<rapidjson::SizeType>(text.size()), heap) {}

GenericValue::GenericValue(std::initializer_list<Field> members) : raw_(rapidjson::kObjectType) {
    for (const auto& [name, value] : members) at(name) = value;
}

GenericValue::GenericValue(const GenericValue& other) : raw_(other.raw_, heap) {}

GenericValue::GenericValue(GenericValue&& other) noexcept {
    raw_.Swap(other.raw_);
}

GenericValue& GenericValue::operator=(GenericValue other) noexcept {
    raw_.Swap(other.raw_);
    return *this;
}

GenericValue::~GenericValue() = default;

GenericValue GenericValue::object() {
    GenericValue value;
    value.raw_.SetObject();
    return value;
}

GenericValue GenericValue::array(std::initializer_list<GenericValue> elements) {
    GenericValue value;
    value.raw_.SetArray();
    for (const auto& element : elements) value.PushBack(element);
    return value;
}

const GenericValue& GenericValue::null() {
    static const GenericValue value;
    return value;
}

std::optional<GenericValue> GenericValue::tryParse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    rapidjson::MemoryStream stream(text.data(), text.size());
    bool parsed = false;
    const auto read = [&](Builder::Document& document) {
        Builder builder(document);
        parsed = !rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(stream, builder).IsError();
        return parsed;
    };
    Builder::Document document;
    document.Populate(read);
    if (!parsed) return std::nullopt;
    return Builder::take(document);
}

GenericValue GenericValue::parse(std::string_view text) {
    return tryParse(text).value_or(GenericValue());
}

std::string GenericValue::dump() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    raw_.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

std::string GenericValue::GetContentString() const {
    if (isString()) return asString();
    if (isNull()) return "NULL";
    if (isBool()) return isTrue() ? "TRUE" : "FLASE";
    if (isDouble()) return std::to_string(asDouble());
    return dump();
}

const GenericValue& GenericValue::operator[](std::string_view name) const {
    const auto* member = find(name);
    return member ? *member : null();
}

const GenericValue* GenericValue::find(std::string_view name) const {
    for (const auto& member : members()) {
        if (member.name.view() == name) return &member.value;
    }
    return nullptr;
}

GenericValue* GenericValue::find(std::string_view name) {
    return const_cast<GenericValue*>(std::as_const(*this).find(name));
}

int GenericValue::size() const {
    return static_cast<int>(isArray() ? raw_.Size() : isObject() ? raw_.MemberCount() : 0);
}

std::span<GenericValue> GenericValue::elements() {
    static_assert(sizeof(GenericValue) == sizeof(Raw) && std::is_standard_layout_v<GenericValue>);
    if (!isArray()) return {};
    return {reinterpret_cast<GenericValue*>(raw_.Begin()), raw_.Size()};
}

std::span<const GenericValue> GenericValue::elements() const {
    return const_cast<GenericValue*>(this)->elements();
}

std::span<Member> GenericValue::members() {
    static_assert(sizeof(Member) == sizeof(Raw::Member));
    if (!isObject() || raw_.ObjectEmpty()) return {};
    return {reinterpret_cast<Member*>(&*raw_.MemberBegin()), raw_.MemberCount()};
}

std::span<const Member> GenericValue::members() const {
    return const_cast<GenericValue*>(this)->members();
}

void GenericValue::SetMember(std::string_view name, GenericValue value) {
    if (isObject()) at(name) = std::move(value);
}

GenericValue& GenericValue::at(std::string_view name) {
    if (auto* member = find(name)) return *member;
    GenericValue key(name);
    GenericValue value;
    if (!isObject()) raw_.SetObject();
    raw_.AddMember(key.raw_, value.raw_, heap);
    return members().back().value;
}

void GenericValue::RemoveMember(std::string_view name) {
    if (!isObject()) return;
    const auto member = raw_.FindMember(GenericValue(name).raw_);
    if (member != raw_.MemberEnd()) raw_.EraseMember(member);
}

GenericValue& GenericValue::PushBack(GenericValue value) {
    if (!isArray()) {
        thread_local GenericValue scratch;
        return scratch = nullptr;
    }
    raw_.PushBack(value.raw_, heap);
    return elements().back();
}

// The names of an object are its own already, so each member is appended without a look at the others.
GenericValue GenericValue::cloneOf(const GenericValue& source) {
    if (source.isString()) {
        const std::string_view text = source.view();
        return text.substr(0, text.find('\0'));
    }
    if (source.isArray()) {
        auto copy = GenericValue::array();
        for (const auto& element : source.elements()) copy.PushBack(cloneOf(element));
        return copy;
    }
    if (source.isObject()) {
        auto copy = GenericValue::object();
        for (const auto& [name, value] : source.members()) {
            GenericValue key = name;
            GenericValue cloned = cloneOf(value);
            copy.raw_.AddMember(key.raw_, cloned.raw_, heap);
        }
        return copy;
    }
    return source;
}

void GenericValue::SetMembers(GenericValue source) {
    if (!isObject()) return;
    const auto added = source.members();
    std::vector<bool> placed(added.size());
    const auto place = [&](Member& member, std::size_t from) {
        member.value = std::move(added[from].value);
        placed[from] = true;
    };
    if (added.size() <= kFewMembers) {
        for (auto& member : members()) {
            for (std::size_t i = 0; i < added.size(); ++i) {
                if (added[i].name.view() == member.name.view()) place(member, i);
            }
        }
    } else {
        std::unordered_map<std::string_view, std::size_t> positions;
        positions.reserve(added.size());
        for (std::size_t i = 0; i < added.size(); ++i) positions.emplace(added[i].name.view(), i);
        for (auto& member : members()) {
            if (const auto found = positions.find(member.name.view()); found != positions.end())
                place(member, found->second);
        }
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (!placed[i]) raw_.AddMember(added[i].name.raw_, added[i].value.raw_, heap);
    }
}

void GenericValue::CloneFrom(const GenericValue& source) {
    *this = cloneOf(source);
}

void GenericValue::eraseElement(int index) {
    if (isArray() && index >= 0 && index < size()) raw_.Erase(raw_.Begin() + index);
}

std::ostream& operator<<(std::ostream& out, const GenericValue& value) {
    return out << value.dump();
}

}  // namespace qm::vjson
