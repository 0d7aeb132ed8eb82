/*
 * Picks one group out of a product list in two passes: the first settles its name, the second
 * gathers its products and neighbours.
 */
#include "navigation/grade/ProductGroups.h"

namespace qm {
namespace {

std::string existingGroup(const Json& products, const std::string& wanted) {
    std::string first;
    for (const Json& product : products.elements()) {
        const std::string name = product["group"].asString();
        if (!name.empty() && name == wanted) return wanted;
        if (first.empty()) first = name;
    }
    return first;
}

}  // namespace

ProductGroup productGroupOf(const Json& products, const std::string& wanted) {
    ProductGroup group;
    group.name = existingGroup(products, wanted);
    bool reached = false;
    for (const Json& product : products.elements()) {
        const std::string name = product["group"].asString();
        if (name.empty() || name == group.name) {
            group.products.PushBack(product);
            // Only a named product marks the group as reached. For A, A, B, C with B wanted,
            // `previous` ends as A and `next` as C; an ungrouped product in front does not disturb
            // this.
            reached = reached || !name.empty();
        } else if (!reached) {
            group.previous = name;
        } else if (group.next.empty()) {
            group.next = name;
        }
    }
    return group;
}

}  // namespace qm
