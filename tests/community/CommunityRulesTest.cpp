/*
 * Checks two rules on JSON from the service: which layout a message gets from its list of actions,
 * and which class groups get a tab.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "community/board/ClassGroups.h"
#include "community/messages/MessageRules.h"

namespace qm {
namespace {

TEST(MessageRules, AnAttachmentOrALinkEndsTheWalkAndOtherwiseTheLastKnownActionWins) {
    using enum MessageLayout;
    // Names match in any case, and unknown ones such as Dance change nothing. In "OpenUrl
    // OpenMini" the link ends the walk, so the second action is not looked at.
    const std::pair<const char*, MessageLayout> cases[] = {
        {"", Plain},
        {"Dance", Plain},
        {"ReJoinClan GetCoin", Attachments},
        {"getingot ReJoinClan", Attachments},
        {"OpenUrl OpenMini", Link},
        {"OPENURL GetGem", Link},
        {"OpenMini OpenPage Dance", Page},
        {"GotoDressMall DoPreview", Homework},
    };
    for (const auto& [effects, expected] : cases) {
        Json actions = Json::array();
        for (const auto& effect : split(effects, ' ')) actions.PushBack({{"effect", effect}});
        EXPECT_EQ(layoutOf({{"ext", {{"actions", actions}}}}), expected) << effects;
    }
}

TEST(ClassGroups, TheFirstEightOfAllClassesGetATab) {
    // The first class fills five tabs, the second has no list and adds none, and the third fills
    // the rest with 6, 7 and 8; 9 is left out.
    const Json classes = Json::parse(R"([{"name": "a", "groups": [1, 2, 3, 4, 5]}, {"groups": 7},
                                         {"name": "b", "groups": [6, 7, 8, 9]}])");
    const auto groups = tabbedGroups(classes);
    ASSERT_EQ(groups.size(), 8);
    EXPECT_EQ(*groups.back().group, 8);
    EXPECT_EQ((*groups.back().banji)["name"], "b");
}

}  // namespace
}  // namespace qm
