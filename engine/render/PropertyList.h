#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A value of an XML property list: a dictionary, or a number, string or boolean kept as its text.
struct PropertyList {
    std::string key;  // in the dictionary that holds it
    std::string text;
    std::vector<PropertyList> members;

    // The root dictionary of a file on the search paths; without members when it cannot be read.
    static PropertyList load(const std::string& file);

    // Null when there is no such member.
    const PropertyList* find(std::string_view name) const;
    float number(std::string_view name, float ifAbsent = 0) const;
};

}  // namespace qm
