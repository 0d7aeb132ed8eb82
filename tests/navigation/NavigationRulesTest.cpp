/*
 * Checks which grade and group a family of products opens at, and which reminder a roll picks on
 * exit. Both rules keep state in the logged-in player, so within a test a call can change what
 * later ones see, and the order of the expectations matters.
 */
#include "data/player/Player.h"
#include "navigation/grade/ExitReminder.h"
#include "navigation/grade/NavHelper.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {
namespace {

class NavigationRules : public ServiceTest {
protected:
    NavigationRules() {
        logIn();
        // Under g3, link leads to a family and none has no products; neither yields a scene, so
        // maths comes first there.
        const Json item{{"type", "navigation_v3"}, {"key", "navigation_v3-10"}, {"data", Json::parse(R"({
            "empty": {},
            "sync": {
                "g3": {"groups": {"link": {"type": "family"},
                                  "maths": {"type": "product", "products": [{"type": "stage", "id": 101}]},
                                  "more": {"type": "package", "products": []},
                                  "none": {"type": "product", "products": []}}},
                "g4": {"groups": {"more": {"type": "package", "products": []}}}}})")}};
        Player::me()->dealServerData({{"errcode", 0}, {"data", {{"items", Json::array({item})}}}});
    }

    // "grade/group" of the scene that the family opens; empty without one.
    static std::string placeOpened(const std::string& family, const std::string& grade, const std::string& group) {
        const auto scene = NavHelper::getFamilyScene({10, family, grade, group});
        if (!scene) return "";
        const auto place = FamilyPlace::of(scene->intent);
        return place.grade + "/" + place.group;
    }
};

TEST_F(NavigationRules, AFamilyOpensAtTheWantedPlaceElseTheRememberedElseTheFirst) {
    EXPECT_EQ(placeOpened("sync", "", ""), "g3/maths");
    EXPECT_EQ(placeOpened("sync", "g3", "more"), "g3/more");
    EXPECT_EQ(placeOpened("sync", "g4", "maths"), "g4/more");
    // The unknown grade falls back to g4, opened just before; then g3 falls back to more, its own
    // last group. With the remembered grade spoilt too, the first grade is taken, still with its
    // remembered group.
    EXPECT_EQ(placeOpened("sync", "gone", ""), "g4/more");
    EXPECT_EQ(placeOpened("sync", "g3", "gone"), "g3/more");
    Player::me()->setProcessString("10.family.grade", "gone");
    EXPECT_EQ(placeOpened("sync", "", ""), "g3/more");
}

TEST_F(NavigationRules, APlaceWithoutASceneOpensNothingAndIsNotRemembered) {
    EXPECT_EQ(placeOpened("sync", "g4", ""), "g4/more");
    EXPECT_EQ(placeOpened("sync", "g3", "none"), "");
    EXPECT_EQ(placeOpened("sync", "g3", "link"), "");
    EXPECT_EQ(placeOpened("empty", "", ""), "");
    EXPECT_EQ(placeOpened("unknown", "", ""), "");
    // The four failures in between have left the memory at g4/more.
    EXPECT_EQ(placeOpened("sync", "", ""), "g4/more");
}

TEST_F(NavigationRules, ExitRemindersShareTheRollUntilTheyReachTheirLimits) {
    const Json reminders = Json::parse(R"([
        {"title": "shown twice", "rate": 30, "time_key": "a", "time_limit": 2},
        {"title": "clicked once", "rate": 60, "ctime_key": "b", "ctime_limit": 1}])");
    const auto titleAt = [&](int roll) { return ExitReminder::pick(reminders, roll)["title"].asString(); };

    // Rolls 1 to 30 belong to the first reminder and 31 to 90 to the second. Showing the first
    // twice uses up its limit, so the second moves down to 1 to 60 and 61 gives nothing. The
    // recorded click then rules out the second as well.
    EXPECT_EQ(titleAt(31), "clicked once");
    EXPECT_EQ(titleAt(91), "");
    EXPECT_EQ(titleAt(30), "shown twice");
    EXPECT_EQ(titleAt(1), "shown twice");
    EXPECT_EQ(titleAt(1), "clicked once");
    EXPECT_EQ(titleAt(61), "");
    Player::me()->setProcess("local.exit_remind.c.b", 1);
    EXPECT_EQ(titleAt(1), "");
}

}  // namespace
}  // namespace qm::test
