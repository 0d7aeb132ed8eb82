/*
 * Feeds results into the host callbacks as the platform would and checks the events that come out.
 * Each Heard collects what is raised under one name from its construction on, so it has to exist
 * before the callback. Some events are raised at once, others only after time has been advanced.
 */
#include "engine/io/UserDefaults.h"
#include "platform/host/HostCallbacks.h"
#include "tests/platform/PlatformTest.h"
#include "tests/support/Heard.h"

namespace qm::test {
namespace {

using HostCallbacksTest = PlatformTest;
using testing::ElementsAre;

TEST_F(HostCallbacksTest, VolumeIsRaisedAtOnceAndTheRestLaterAndOnce) {
    Heard volume("sys_volumn_change"), resume("sys_app_resume"), url("app_open_url"), intent("new_intent"),
        avatar("choose_avatar");
    // Code 1 comes twice, yet none of the events is heard twice below.
    for (const int code : {0, 1, 1, 2, 7}) host::onSystemEvent(static_cast<SystemEventCode>(code));
    host::onNewIntent();
    host::onPictureChosen(0, "/a.png");
    EXPECT_EQ(volume.events.size(), 1U);
    for (const Heard* later : {&resume, &url, &intent, &avatar}) EXPECT_TRUE(later->events.empty());

    advance(0.2f);
    for (const Heard* each : {&volume, &resume, &url, &intent}) EXPECT_EQ(each->events.size(), 1U);
    EXPECT_THAT(avatar.events, ElementsAre(Json{{"extra", "/a.png"}, {"code", 0}}));
}

TEST_F(HostCallbacksTest, WeixinResultsGoByTheirTypeAndCarryTheLastTag) {
    Heard share("share_callback"), subscribe("subscribe_callback"), login("weixin_login_callback");
    UserDefaults::getInstance()->setString("last_share_tag", "task");
    // The content is not JSON, so it arrives as null instead of suppressing the event.
    host::onWeixinResult(-2, WeixinResultType::Share, "e", "not json");
    for (const int type : {18, 1, 3})
        host::onWeixinResult(0, static_cast<WeixinResultType>(type), "", R"({"action":"confirm"})");

    ASSERT_EQ(share.messages.size(), 1U);
    // Compares the dumped text, so the order of the keys counts as well.
    EXPECT_EQ(share.messages[0].dump(), R"({"errCode":-2,"type":2,"extra":"e","content":null,"tag":"task"})");
    ASSERT_EQ(subscribe.messages.size(), 1U);
    EXPECT_EQ(subscribe.messages[0]["content"]["action"], "confirm");
    EXPECT_EQ(login.events.size(), 1U);
}

TEST_F(HostCallbacksTest, PartnerPaymentResultsBecomePayCallbacks) {
    struct Case {
        int error;
        const char* result;
        int errCode;
        const char* extra;
    };
    // A missing status counts as success and 2 becomes -2. Any other status becomes -1, even if
    // the result brings its own errCode of 0. A non-zero error outweighs a status of 0, and an
    // array is refused like a failed start.
    const Case cases[] = {{0, R"({"status":0})", 0, ""},
                          {0, "{}", 0, ""},
                          {0, R"({"status":2,"extra":"e"})", -2, "e"},
                          {0, R"({"status":5,"errCode":0})", -1, ""},
                          {0, "[]", -1, "启动支付失败"},
                          {1, R"({"status":0})", -1, "启动支付失败"}};
    for (const Case& each : cases) {
        // A new listener for each case, so the count starts from zero.
        Heard pay("pay_callback");
        host::onPartnerPayResult(each.error, each.result);
        ASSERT_EQ(pay.events.size(), 1U);
        EXPECT_EQ(pay.events[0]["errCode"], each.errCode) << each.result;
        EXPECT_EQ(pay.events[0]["extra"], each.extra) << each.result;
        EXPECT_EQ(pay.events[0]["data"], each.result);
    }
}

TEST_F(HostCallbacksTest, APartnerLoginIsNotKeptForLaterListeners) {
    host::onPartnerLoginResult(0, "early", "{}");
    Heard login("open_login_callback");
    host::onPartnerLoginResult(0, "a", R"({"token":"t"})");
    // Code 0 does not help here: text that is not JSON is reported as status 1, with the raw text
    // under "data".
    host::onPartnerLoginResult(0, "b", "oops");
    EXPECT_THAT(
        login.messages,
        ElementsAre(Json{{"token", "t"}, {"_from", "a"}},
                    Json{{"_from", "b"}, {"status", 1}, {"data", "oops"}, {"msg", "授权登录失败，请重新尝试"}}));
}

}  // namespace
}  // namespace qm::test
