// Registering, signing in and resetting a password by phone number.

#include "account/login/LoginNotices.h"
#include "account/login/MultiUserSelectPanel.h"
#include "account/login/PhoneLoginPanel.h"
#include "account/login/VcBoxInput.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/home/HomeScene.h"
#include "navigation/home/SelectGradePanel.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/StageScene.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/Keypad.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

using demo::Fault;

// No account of the demo service has this number, so it can be registered.
const std::string kNewPhone = "13712345678";

class NavigationJourney : public Road {
protected:
    void launchAsVisitor() {
        launch();
        awaitScene<HomeScene>();
    }
    // A pageType of 1 opens the page for signing in with a password, 20 the one for registering
    // with a code.
    void openPage(const Json& intent) {
        launchAsVisitor();
        openPanel<PhoneLoginPanel>(intent);
    }
    // The code can be looked up once resend shows that one was sent. Ends on the page where the
    // password is set.
    void requestAndEnterCode(const std::string& phone) {
        pupil.tap("ident_btn").waitFor("resend");
        dial(pupil, service.smsCode(phone)).tap("confirm").waitFor("设置密码");
    }
    // Gives what a field holds, while pupil.read gives what it shows, such as dots for a password.
    std::string typed(const std::string& field) { return pupil.look<VcBoxInput>(field)->val(); }
    bool enabled(const std::string& button) { return pupil.look<VButtonBase>(button)->isEnabled(); }
};

TEST_F(NavigationJourney, ANewcomerRegistersAndWalksToAStageAndBack) {
    launchAsVisitor();
    pupil.tap("login");
    dial(pupil, kNewPhone).picture("account-login");
    pupil.tap("register").waitFor("接收短信");
    EXPECT_EQ(typed("phone"), kNewPhone);
    pupil.wait(1.3f).picture("account-register");
    pupil.tap("ident_btn").waitFor("(60s)");

    const std::string code = service.smsCode(kNewPhone);
    // The wrong code must differ from the real one, so another is taken if the real one happens to
    // be all zeros.
    dial(pupil, code == "000000" ? "111111" : "000000").tap("confirm").waitFor("验证码不正确");
    dial(pupil, "\b\b\b\b\b\b" + code).wait(3).picture("account-register-code");
    pupil.tap("confirm").waitFor("设置密码");
    // The two entries differ in their last digit. That is noticed before anything is sent, and
    // below a backspace and a 6 put it right.
    dial(pupil, "2468024624680241").tap("confirm").waitFor("密码输入不一致");
    EXPECT_TRUE(service.actions("phone_login").empty());
    dial(pupil, "\b6").wait(3).picture("account-set-password");
    pupil.tap("confirm");

    awaitPanel<SelectGradePanel>();
    pupil.tap("sel_grade_10");
    awaitNavigation();
    openProduct("小学数学");
    openChapter("认识分数");
    openStage(1101);
    pupil.waitFor("开始闯关").back().waitUntilGone("开始闯关").back();
    awaitScene<CategoryScene>();
    pupil.back();
    awaitScene<NavigationScene>();
    pupil.back();
    // The last step back, on the lowest scene, shows a toast and does not leave it.
    EXPECT_EQ(host.toasts().size(), 1);

    EXPECT_EQ(service.user(Client::currentUserId())["account"]["phone"], kNewPhone);
    // Each step counts once, although a wrong code and a wrong repetition came in between.
    for (const char* event : {"ph_login", "ph_reg", "phone_reg_code", "ph_reg_2", "do_register"})
        EXPECT_EQ(host.tracked(event).size(), 1) << event;
}

TEST_F(NavigationJourney, TheKeypadFillsTheFieldsInOrderAndTheNumberIsRememberedForTwoHours) {
    openPage({{"pageType", 1}});
    // The first backspace meets an empty field and does nothing. Eleven digits fill the phone, 123
    // runs on into the password, and the last backspace leaves 12.
    dial(pupil, "\b13800138000123\b");
    EXPECT_EQ(typed("phone"), demo::kDemoPhone);
    EXPECT_EQ(pupil.read("password"), "..");
    EXPECT_TRUE(pupil.sees("password > cursor"));
    EXPECT_FALSE(enabled("confirm"));
    pupil.tap("reveal");
    EXPECT_EQ(pupil.read("password"), "12");
    // Six digits complete the eight of the password; the 9 finds no room and is dropped.
    dial(pupil, "3456709");
    EXPECT_EQ(typed("password"), "12345670");
    EXPECT_FALSE(pupil.sees("cursor"));

    pupil.tap("confirm").waitFor("密码不正确");
    EXPECT_EQ(typed("password"), "12345670");
    // Two hours are 7200 seconds: at 7150 the number is still there, and 51 more make 7201.
    clock.advance(7150);
    pupil.tap("close").tap("login");
    EXPECT_EQ(typed("phone"), demo::kDemoPhone);
    clock.advance(51);
    pupil.tap("close").tap("login");
    EXPECT_EQ(typed("phone"), "");
}

TEST_F(NavigationJourney, AForgottenPasswordIsResetAndTheWayBackIsCarriedThroughEveryPage) {
    openPage({{"pageType", 1}, {"backType", "reload"}, {"reload_tag", "my_tag"}, {"phone_no", demo::kDemoPhone}});
    pupil.tap("forgot").waitFor("重置密码");
    requestAndEnterCode(demo::kDemoPhone);
    dial(pupil, "1111222211112222").tap("confirm");
    EXPECT_EQ(awaitScene<NavigationScene>()->intent["reload_tag"], "my_tag");
    // The home scene is gone from the stack, so going back cannot lead to it.
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), 1);
    EXPECT_EQ(Client::currentUserId(), demo::kDemoUserId);
}

TEST_F(NavigationJourney, TheWaitForAnotherCodeOutlastsThePanelAndBeginsOnlyWhenOneWasSent) {
    openPage({{"pageType", 20}, {"phone", demo::kDemoPhone}});
    // This number has an account, so registering it is refused and the code field emptied. Neither
    // this nor the two faults below may begin the wait, or the next tap would find no button.
    dial(pupil, "123").tap("ident_btn").waitFor("已经注册过了");
    EXPECT_EQ(typed("ident"), "");
    service.addFault(Fault::htmlBody().on("phone_code").once());
    pupil.tap("ident_btn").waitFor("系统错误");
    service.addFault(Fault::status(503).on("phone_code").once());
    pupil.tap("ident_btn").waitFor("网络连接失败");
    dial(pupil, "\b");
    EXPECT_FALSE(enabled("ident_btn"));

    // The new last digit makes a number without an account, so this time a code is sent.
    dial(pupil, "1").tap("ident_btn").waitFor("resend").tap("close");
    // 50 of the 60 seconds pass with the panel closed. The page for a forgotten password shares
    // the wait and counts down the rest.
    clock.advance(50);
    pupil.tap("login").tap("forgot").waitFor("resend");
    EXPECT_FALSE(pupil.sees("ident_btn"));
    pupil.waitFor("(1s)").waitFor("ident_btn", 1.1f);
}

TEST_F(NavigationJourney, ARegistrationThatSignsNobodyInIsAnError) {
    service.rewriteReplies([](const demo::Request& request, Json& reply) {
        // Other replies stay as they are, so the code is still sent and accepted, and the failure
        // comes at the last step.
        if (request.param("type") == "phone_login")
            reply = {{"errcode", 3}, {"msg", "注册名额已满"}, {"result", {{"success", 0}}}};
    });
    openPage({{"pageType", 20}, {"phone", kNewPhone}, {"from", "login_disabled"}});
    awaitPanel<PhoneLoginQzoneNoticePanel>();
    pupil.waitFor("欢迎新朋友").wait(1.3f).picture("account-register-notice");
    pupil.tap("去注册");
    requestAndEnterCode(kNewPhone);
    dial(pupil, "1111222211112222").tap("confirm").waitFor("注册名额已满");
    EXPECT_TRUE(pupil.sees("设置密码"));
    EXPECT_FALSE(Client::hasPlayer());
}

TEST_F(NavigationJourney, TheAccountsOfOneNumberArePagedAndDeletedOnesStayHidden) {
    openPage({{"pageType", 1}, {"phone_no", demo::kFamilyPhone}});
    dial(pupil, demo::kDemoPassword).tap("confirm");
    awaitPanel<MultiUserSelectPanel>();
    pupil.wait(1.3f).picture("account-choose");
    // The chosen account is the one whose button is disabled: first 1003, which can be tapped
    // again once 1004 is chosen.
    EXPECT_FALSE(enabled("user_1003"));
    EXPECT_FALSE(pupil.sees("user_1005"));
    pupil.tap("next").tap("user_1005 > delete").waitFor("确定要删除").wait(1.3f).picture("account-delete");
    pupil.tap("确定删除").tap("user_1004");
    EXPECT_TRUE(enabled("user_1003"));
    pupil.tap("user_1003 > delete").tap("确定删除").waitFor("user_1004").wait(1.3f);
    // With one account left there is nothing to page through, and it cannot be deleted.
    for (const char* gone : {"user_1003", "user_1005", "delete", "next"}) EXPECT_FALSE(pupil.sees(gone)) << gone;

    pupil.tap("确定登录");
    awaitScene<NavigationScene>();
    EXPECT_EQ(Client::currentUserId(), 1004);
}

}  // namespace
}  // namespace qm::test
