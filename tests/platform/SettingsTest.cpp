/*
 * Checks how settings are loaded, stored, shared with the host and answered from defaults. The
 * first access creates the instance, so a test that prepares settings.json has to write it before
 * calling settings(). Later changes go through reset(), which replaces values and file together.
 */
#include <filesystem>

#include "engine/io/Files.h"
#include "platform/Settings.h"
#include "tests/platform/PlatformTest.h"

namespace qm::test {
namespace {

using SettingsTest = PlatformTest;

// Looks the instance up on each call, because a test may destroy it midway.
Settings& settings() {
    return *Settings::getInstance();
}

TEST_F(SettingsTest, FirstStartStoresAndSharesThePackagedSettings) {
    EXPECT_TRUE(settings().isTrue("show_update"));
    EXPECT_EQ(Json::parse(files::read(dataPath("settings.json")).value_or(""))["data"]["experience_threshold"].size(),
              100);
    EXPECT_FALSE(host.calls(host::system::kSetSharedText).empty());
}

TEST_F(SettingsTest, OnlyGetFallsBackToTheDefaultsUnasked) {
    // Three states matter here: a null is present but makes get() use the default, an absent key
    // uses it elsewhere only if the second argument is true, and an explicit false stays false.
    settings().reset(Json::parse(R"({"data": {"show_tip": null, "show_notice": false, "disable_jump": 1}})"));

    EXPECT_TRUE(settings().get("show_tip").isTrue());
    EXPECT_TRUE(settings().has("show_tip"));
    EXPECT_FALSE(settings().isTrue("show_tip", true));

    EXPECT_TRUE(settings().get("show_update").isTrue());
    EXPECT_FALSE(settings().isTrue("show_update"));
    EXPECT_FALSE(settings().has("show_update"));
    EXPECT_TRUE(settings().isTrue("show_update", true));
    EXPECT_TRUE(settings().has("show_update", true));

    EXPECT_FALSE(settings().get("show_notice").isTrue());
    // The number 1 does not count as true.
    EXPECT_FALSE(settings().isTrue("disable_jump"));
    EXPECT_TRUE(settings().get("unheard_of").isNull());
}

TEST_F(SettingsTest, VersionCodeReadsAsText) {
    const std::pair<Json, const char*> cases[] = {{12, "12"}, {"12", "12"}, {1.5, "0"}, {true, ""}, {nullptr, ""}};
    for (const auto& [code, text] : cases) {
        settings().reset({{"version_code", code}});
        EXPECT_EQ(settings().getVersionCode(), text) << code;
    }
}

TEST_F(SettingsTest, ResetSharesValuesAndSurvivesARestart) {
    settings();
    // Loading the packaged settings has already shared values; forget those calls so that only the
    // reset's are compared.
    host.forgetCalls();
    settings().reset(
        Json::parse(R"({"app_version": "2.0", "data": {"shared_settings": {"a": "x", "b": 3, "c": true}}})"));
    EXPECT_EQ(host.calls(host::system::kSetSharedText), (std::vector<HostArguments>{{"a", "x"}}));
    EXPECT_EQ(host.calls(host::system::kSetSharedInt), (std::vector<HostArguments>{{"b", 3}, {"c", 0}}));

    // The next access must read the file again, which proves that the reset was stored.
    Settings::destroyInstance();
    EXPECT_EQ(settings().getAppVersion(), "2.0");
}

TEST_F(SettingsTest, ResetReplacesTheFileRatherThanWritingIntoIt) {
    settings();
    // The link is a second name for the old file. Writing in place would change both names; a
    // replacement leaves "before" with the old content.
    std::filesystem::create_hard_link(dataPath("settings.json"), dataPath("before"));
    settings().reset({{"version_code", 2}});
    EXPECT_TRUE(Json::parse(*files::read(dataPath("before"))).has("data"));
    EXPECT_EQ(files::read(dataPath("settings.json")), R"({"version_code":2})");
}

TEST_F(SettingsTest, ACorruptFileReadsAsEmptyAndIsLeftAlone) {
    files::writeAtomically(dataPath("settings.json"), "{broken");
    EXPECT_FALSE(settings().isTrue("show_update"));
    EXPECT_TRUE(settings().get("show_update").isTrue());
    EXPECT_EQ(files::read(dataPath("settings.json")), "{broken");
}

}  // namespace
}  // namespace qm::test
