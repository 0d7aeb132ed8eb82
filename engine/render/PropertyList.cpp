/*
 * Reads an XML property list into a tree of values, recursing through nested dictionaries, and
 * looks members up by name. Failures are quiet: an unreadable file gives an empty list.
 */
#include "engine/render/PropertyList.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>

#include "engine/io/FileUtils.h"

namespace qm {
namespace {

const char* textOf(const tinyxml2::XMLElement& element) {
    return element.GetText() ? element.GetText() : "";
}

PropertyList readValue(const tinyxml2::XMLElement& element) {
    PropertyList value;
    const std::string_view kind = element.Name();
    // Booleans are elements without text, so their names become digits that `number` can parse.
    value.text = kind == "true" ? "1" : kind == "false" ? "0" : textOf(element);
    for (auto* key = element.FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // The element after a key is its value; a last key with nothing behind it is dropped.
        if (const auto* member = key->NextSiblingElement()) {
            value.members.push_back(readValue(*member));
            value.members.back().key = textOf(*key);
        }
    }
    return value;
}

}  // namespace

PropertyList PropertyList::load(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPath(file);
    tinyxml2::XMLDocument document;
    if (path.empty() || document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return {};
    // The handle passes null along, so a missing element at either level ends in a null root.
    const auto* root = tinyxml2::XMLHandle(document).FirstChildElement("plist").FirstChildElement("dict").ToElement();
    return root ? readValue(*root) : PropertyList{};
}

const PropertyList* PropertyList::find(std::string_view name) const {
    const auto found = std::ranges::find(members, name, &PropertyList::key);
    return found == members.end() ? nullptr : &*found;
}

float PropertyList::number(std::string_view name, float ifAbsent) const {
    float value = ifAbsent;
    if (const auto* member = find(name)) {
        // On failure `from_chars` leaves `value` alone, so the default survives; "12px" reads as
        // 12.
        std::from_chars(member->text.data(), member->text.data() + member->text.size(), value);
    }
    return value;
}

}  // namespace qm
