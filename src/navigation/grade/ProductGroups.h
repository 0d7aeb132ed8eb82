#pragma once

#include <string>

#include "base/Json.h"

namespace qm {

// One group of an item's products, such as a term, and its neighbours in product order. A name is empty when there
// is no such group.
struct ProductGroup {
    std::string name;
    std::string previous;
    std::string next;
    Json products = Json::array();  // its own, and those that belong to no group
};

// The group `wanted`, or the first when no product is in it.
ProductGroup productGroupOf(const Json& products, const std::string& wanted);

}  // namespace qm
