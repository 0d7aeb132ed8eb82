/*
 * Checks what reaches the host when the app pays through a partner or opens a web page. Settings
 * are supplied per test, the calls are made, and the arguments recorded by the host are compared,
 * with placeholders such as {$uid} already filled in.
 */
#include "base/Deployment.h"
#include "engine/io/UserDefaults.h"
#include "services/QuillOpenUtils.h"
#include "services/WebSceneUtils.h"
#include "tests/support/EmptySceneTest.h"

namespace qm::test {
namespace {

using PartnerAppTest = EmptySceneTest;
using WebScenesTest = EmptySceneTest;
using testing::ElementsAre;

TEST_F(PartnerAppTest, PaysOnlyWhenEnabledAndFillsInTheOrderNumber) {
    // The order number contains a quote, which must be escaped again when it is put into the JSON
    // data, or that data would no longer parse. The single recorded call shows that the first
    // attempt, without settings, never reached the host.
    const std::string order = R"({"outer_no":"N\"1"})";
    EXPECT_FALSE(QuillOpenUtils::pay(order));
    useSettings(R"({"open": {"pay": {"enable": true, "pkg": "p", "activity": "a", "data": {"a": "x{$outer_no}y"}}}})");
    EXPECT_TRUE(QuillOpenUtils::pay(order));
    EXPECT_THAT(host.calls(host::partner::kPay), ElementsAre(HostArguments{"p", "a", order, R"({"a":"xN\"1y"})", 101}));
}

TEST_F(WebScenesTest, OnlyConfiguredScenesOpenByName) {
    useSettings(R"({"web_scene": {"feedback": {"url": "https://help.example/?u={$uid}&t={$gs_token}&c={$channel}"}}})");
    // The ampersand must arrive as %26, or the channel would add a parameter of its own to the
    // address.
    host.answer(host::device::kGetChannel, "a&b");
    EXPECT_FALSE(WebSceneUtils::open("absent"));
    EXPECT_TRUE(WebSceneUtils::open("feedback"));
    EXPECT_THAT(host.calls(host::webscene::kOpen),
                ElementsAre(HostArguments{"feedback", "https://help.example/?u=0&t=&c=a%26b"}));
    host.answer(host::webscene::kOpen, 0);
    EXPECT_FALSE(WebSceneUtils::open("feedback"));
}

TEST_F(WebScenesTest, TheLoginTokenGoesOnlyToOurOwnHosts) {
    // The hosts of configured scenes count as our own too; the entry that is no object must not
    // get in the way.
    useSettings(R"({"web_scene": {"feedback": {"url": "https://help.example/"}, "broken": 5}})");
    Deployment::current().siteOrigin = "https://site.example";
    UserDefaults::getInstance()->setString("gs_token", "secret");
    // Scheme and host decide, whatever the case of the letters. Our host's name in the query, as
    // the front of a longer name or before an @ earns nothing. Refused addresses are still opened,
    // but without the token.
    const std::pair<std::string, bool> cases[] = {
        {service.origin() + "/a?t={$gs_token}", true},
        {"https://SITE.example/?t={$gs_token}", true},
        {"https://help.example/other?t={$gs_token}", true},
        {"https://ads.example/?t={$gs_token}&from=https://site.example/", false},
        {"https://site.example.ads.example/?t={$gs_token}", false},
        {"https://site.example@ads.example/?t={$gs_token}", false},
        {"https://site.example{$gs_token}/", false},
        {"otherapp://site.example/?t={$gs_token}", false},
    };
    for (const auto& [url, trusted] : cases) {
        WebSceneUtils::openUrl("", url);
        const std::string opened = host.calls(host::webscene::kOpen).back()[1].asString();
        EXPECT_EQ(opened.find("secret") != std::string::npos, trusted) << opened;
    }
}

}  // namespace
}  // namespace qm::test
