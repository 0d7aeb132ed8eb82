/*
 * Finds list elements by "id" and adds to counters through Json's lenient reads, so a wrong type
 * counts as null or 0.
 */
#include "base/JsonTools.h"

#include <algorithm>
#include <climits>

namespace qm {

namespace {

template <class List>
auto* search(List& list, int id) {
    const auto elements = list.elements();
    // An object whose "id" is missing or no integer reads as 0, so a search for 0 finds it.
    const auto found = std::ranges::find_if(
        elements, [id](const Json& element) { return element.isObject() && element["id"].asInt() == id; });
    return found == elements.end() ? nullptr : &*found;
}

}  // namespace

const Json& elementById(const Json& list, int id) {
    const Json* element = search(list, id);
    return element ? *element : Json::null();
}

Json* findById(Json& list, int id) {
    return search(list, id);
}

int addTo(Json& object, std::string_view name, std::int64_t amount) {
    // Summed as double, which cannot overflow here, then clamped: 2147483647 + 1 stays 2147483647.
    const int sum = clampToInt(object[name].asInt() + static_cast<double>(amount));
    object.at(name) = sum;
    return sum;
}

int clampToInt(double value) {
    return static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

}  // namespace qm
