/*
 * Checks the choice of one group from a list of products, written as one letter a product, with
 * its neighbours and the ids it shows.
 */
#include <gtest/gtest.h>

#include "navigation/grade/ProductGroups.h"

namespace qm::test {
namespace {

// One product for each letter, which names its group; "-" is in none. Their ids count from 1.
Json productsIn(std::string_view groups) {
    Json products = Json::array();
    for (const char group : groups)
        products.PushBack({{"id", products.size() + 1}, {"group", group == '-' ? "" : std::string(1, group)}});
    return products;
}

TEST(ProductGroups, ShowOneGroupWithTheUngroupedAndNameItsNeighbours) {
    // In "a-bc" with b wanted, product 2 is in no group and 3 is in b, hence "23". In "abacb" the
    // products of b are apart, 2 and 5, and the neighbours are those around the first. An unknown
    // name falls back to the first group.
    const struct {
        const char *groups, *wanted, *name, *previous, *next, *ids;
    } cases[] = {
        {"---", "a", "", "", "", "123"},   {"-aab", "", "a", "", "b", "123"}, {"a-bc", "b", "b", "a", "c", "23"},
        {"abc-", "c", "c", "b", "", "34"}, {"ab", "gone", "a", "", "b", "1"}, {"abacb", "b", "b", "a", "a", "25"},
        {"", "a", "", "", "", ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.groups);
        const ProductGroup group = productGroupOf(productsIn(expected.groups), expected.wanted);
        std::string ids;
        for (const Json& product : group.products.elements()) ids += product["id"].dump();
        EXPECT_EQ(group.name, expected.name);
        EXPECT_EQ(group.previous, expected.previous);
        EXPECT_EQ(group.next, expected.next);
        EXPECT_EQ(ids, expected.ids);
    }
}

}  // namespace
}  // namespace qm::test
