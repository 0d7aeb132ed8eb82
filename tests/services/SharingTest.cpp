/*
 * Checks how shares are put together and when they reach the host. Entries come from the settings
 * or directly through share; their placeholders are filled, and an image is first downloaded or
 * captured, so such a share goes out only some steps later. The tests therefore finish the
 * requests or step the program before reading the recorded calls.
 */
#include "engine/io/Files.h"
#include "services/OpenUtils.h"
#include "tests/support/EmptySceneTest.h"

namespace qm::test {
namespace {

using testing::ElementsAre;

class SharingTest : public EmptySceneTest {
protected:
    // Positions in the recorded arguments, which run from type and scene through link, title, body
    // and image to username and path.
    static constexpr int kTitle = 3;
    static constexpr int kImage = 5;

    static void share(const Json& entry) { OpenUtils::getInstance()->share("own", entry, {}); }
    std::vector<HostArguments> shares() const { return host.calls(host::weixin::kShare); }
};

TEST(ShareTemplates, FillTheInnermostFieldsOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"a{$x}b{$y}", "a1b"}, {"{$a{$x}}", "{$a1}"}, {"}{$x", "}{$x"}, {"{$nested}{$x}", "{$x}1"}, {"{x}{$}", "{x}"}};
    // The first of two equal names wins, so x gives 1. Filled-in text is not searched again:
    // {$nested} leaves a literal {$x}. An unclosed field stays as it is, and {$} without a name
    // vanishes.
    for (const auto& [text, filled] : cases) {
        EXPECT_EQ(OpenUtils::parseTempleteString(text, {{"x", 1}, {"x", 2}, {"nested", "{$x}"}}), filled);
    }
}

TEST_F(SharingTest, ConfiguredEntriesAreFilledAndOthersIgnored) {
    useSettings(R"({"share": {"empty": [], "odd": {"title": "t"},
        "task": [{"type": 1, "link": "l{$uid}", "title": "t{$uid}", "body": "b", "username": "{$uid}", "path": "p"}]}})");
    for (const char* name : {"task", "empty", "odd", "absent"}) OpenUtils::getInstance()->share(name, {{"uid", 7}});
    // Link and title are filled but the username is not. Only "task" yields a call, and the names
    // tried after it leave the last tag alone.
    EXPECT_THAT(shares(), ElementsAre(HostArguments{1, 0, "l7", "t7", "b", "", "{$uid}", "p"}));
    EXPECT_EQ(OpenUtils::getLastShareTag(), "task");
}

TEST_F(SharingTest, SubscriptionsEscapeTheReservedTextAndCaptureNothing) {
    OpenUtils::getInstance()->subscribe("bind_wx", {{"uid", 7}, {"type", "phone"}});
    EXPECT_EQ(OpenUtils::getLastShareTag(), "bind_wx");
    // This entry asks for a screenshot, but a subscription carries no image. The steps that follow
    // would give a capture the time to show up.
    share({{"media_type", 2}, {"scene", 9}, {"template_id", "t"}, {"image", "screenshot"}});
    pupil.step(2);
    EXPECT_THAT(shares(), ElementsAre(HostArguments{2, 2, "bind_wx", "uid%3D7%26type%3Dphone", "", "", "", ""},
                                      HostArguments{9, 2, "t", "", "", "", "", ""}));
}

TEST_F(SharingTest, AnImageIsDownloadedFirstAndLeftOutWhenThatFails) {
    // What opens every PNG, which the download cache checks.
    const std::string picture = "\x89PNG\r\n\x1A\npicture";
    share({{"image", service.addFile("a.png", picture)}});
    finishRequests();
    // The second download fails, yet its share still goes out with the image left empty.
    service.addFault(demo::Fault::status(500));
    share({{"image", service.addFile("b.png", picture)}});
    finishRequests();
    ASSERT_EQ(shares().size(), 2U);
    EXPECT_EQ(files::read(shares()[0][kImage].asString()), picture);
    EXPECT_EQ(shares()[1][kImage].asString(), "");
}

TEST_F(SharingTest, ANewShareDropsOneThatWaitsForItsImage) {
    share({{"title", "downloading"}, {"image", service.addFile("a.png", "picture")}});
    // The first share waits for a download and the second for a capture. Each newer one replaces
    // the one waiting, so only the last arrives.
    share({{"title", "capturing"}, {"image", "screenshot"}});
    share({{"title", "last"}});
    finishRequests();
    ASSERT_EQ(shares().size(), 1U);
    EXPECT_EQ(shares()[0][kTitle].asString(), "last");
}

TEST_F(SharingTest, AScreenshotIsSharedOrItsFailureShownAsAnError) {
    share({{"image", "screenshot"}});
    pupil.step(2);
    ASSERT_EQ(shares().size(), 1U);
    EXPECT_GT(files::size(dataPath("screenshot.jpg")), 0);
    EXPECT_EQ(shares()[0][kImage].asString(), dataPath("screenshot.jpg"));

    files::remove(dataPath("screenshot.jpg"));
    // A directory with something in it now occupies the picture's path, so the file cannot be
    // written. The share is then dropped, unlike one whose download fails.
    files::makeDirectories(dataPath("screenshot.jpg/in-the-way"));
    recordToasts();
    share({{"image", "screenshot"}});
    pupil.step(2);
    EXPECT_EQ(shares().size(), 1U);
    EXPECT_THAT(toasts, ElementsAre(testing::Pair("截屏失败", kToastError)));
}

}  // namespace
}  // namespace qm::test
