/*
 * Runs the pages for signing in, registering and changing a password by phone. The intent's
 * pageType picks the page, and each page reports its buttons as named steps to act or calls
 * changePassword. A confirmed code opens the matching password page in place of this one, with the
 * number and temp_secret in its intent. Guests end in a login with the new password, while a
 * signed-in user's password is changed by an action and the panel closes. form_ is set when a page
 * is built, so the steps need a built page.
 */
#include "account/login/PhoneLoginPanel.h"

#include "account/login/KeypadForm.h"
#include "account/login/LoginNotices.h"
#include "account/login/PhoneRequests.h"
#include "account/login/VcBoxInput.h"
#include "engine/io/UserDefaults.h"
#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"

namespace qm {
namespace {

using Row = KeypadForm::Row;

constexpr double kRememberPhoneSeconds = 7200;

// The time is stored with the number because rememberedPhone judges the number by its age.
void rememberPhone(const std::string& number) {
    UserDefaults::getInstance()->setString("login_phone", number);
    UserDefaults::getInstance()->setDouble("login_phone_update", static_cast<double>(Client::localTime()));
}

// A number typed at second 10000 is still offered at 17200, an age of exactly 7200, and no longer
// at 17201.
std::string rememberedPhone() {
    const auto* defaults = UserDefaults::getInstance();
    const double age = static_cast<double>(Client::localTime()) - defaults->getDouble("login_phone_update");
    return age <= kRememberPhoneSeconds ? defaults->getString("login_phone") : "";
}

}  // namespace

void PhoneLoginPanel::willLoad() {
    addDependSheet("vipcode");
    setBackground(kDimmed);
    trackPage();
    if (page() != PAGE_RESET_OWN) return;

    // The result is stored before done reports the task, because addCodePage reads the phone
    // number from resetpwd_info.
    const auto onInfo = [this, done = pendingTask(this)](bool ok, const std::string& message, const Json& result) {
        setInstanceData("resetpwd_info", result);
        done(ok, message);
    };
    Player::me()->act({{"type", "resetpwd_info"}}, onInfo, this);
}

void PhoneLoginPanel::trackPage() {
    const auto track = [](const char* event, const char* path) {
        trackEvent(event);
        logPageView(path);
    };
    switch (page()) {
        case PAGE_LOGIN: return track("ph_login", "/Quillmoor/phone_login.shtml");
        case PAGE_REGISTER: return track("ph_reg", "/Quillmoor/phone_reg.shtml");
        case PAGE_RESET:
        case PAGE_RESET_OWN: return track("ph_resetpwd", "/Quillmoor/phone_resetpwd.shtml");
        case PAGE_CHANGE_PASSWORD: return track("user_resetpwd", "/Quillmoor/user_resetpwd.shtml");
        // "register" counts as the second step of registering, and any other origin as the second
        // step of a reset. checkCode sets no "from" for the own-number page, so that one counts as
        // a reset.
        case PAGE_SET_PASSWORD:
        case PAGE_SET_OWN_PASSWORD:
            return intent["from"] == "register" ? track("ph_reg_2", "/Quillmoor/phone_reg_2.shtml")
                                                : track("ph_resetpwd_2", "/Quillmoor/phone_resetpwd_2.shtml");
        default: return;
    }
}

void PhoneLoginPanel::willEnter() {
    // When the notice has just been opened, this entry builds no page and form_ stays null.
    if (showNoticeOnce()) return;
    switch (page()) {
        case PAGE_LOGIN: return addLoginPage();
        case PAGE_REGISTER:
        case PAGE_RESET:
        case PAGE_RESET_OWN: return addCodePage();
        case PAGE_SET_PASSWORD:
        case PAGE_SET_OWN_PASSWORD: return addSetPasswordPage();
        case PAGE_CHANGE_PASSWORD: return addChangePasswordPage();
        default: return addForm("");
    }
}

// The page is built when the notice has closed and the panel enters again.
bool PhoneLoginPanel::showNoticeOnce() {
    // Two pairs of page and origin call for the notice: login with "login_to_phone", and
    // registering with "login_disabled". The mark goes into instanceData before the notice opens,
    // so the next entry returns false here and builds the page.
    const bool forLogin = page() == PAGE_LOGIN && intent["from"] == "login_to_phone";
    const bool forRegistering = page() == PAGE_REGISTER && intent["from"] == "login_disabled";
    if (!(forLogin || forRegistering) || instanceData.has("showed_notice")) return false;

    setInstanceData("showed_notice", 1);
    // Registering falls back on a built-in letter when the intent has no text; a login falls back
    // on an empty one.
    const std::string notice = intent["notice"].asString(forRegistering ? registrationNotice() : "");
    openPanel<PhoneLoginQzoneNoticePanel>({{"type", forLogin ? "login" : "reg"}, {"notice", notice}});
    return true;
}

// --- The pages

void PhoneLoginPanel::addForm(const std::string& title) {
    form_ = put(makeRef<KeypadForm>(title)).in(root);
    // Set on the form of every page, so a number typed while registering or resetting is
    // remembered for the login page too.
    form_->phoneTypedCallback = rememberPhone;
    form_->addCloseButton([this] { finish(); });
}

void PhoneLoginPanel::addLoginPage() {
    addForm("手机号注册/登录");
    const std::string given = intent["phone_no"].asString();
    // A number handed over by the opener wins over the remembered one.
    form_->addPhoneField(given.empty() ? rememberedPhone() : given);
    form_->addHint(Row::Upper, 562, "（登录唯一标示请正确填写）");
    form_->addPasswordField(Row::Middle, "password", "请输入密码");
    form_->addHint(Row::Middle, 508, "（请输入8位数字）");
    addRevealSwitch();

    // Makes the handler of a link. The number is read at the press, not while the page is built,
    // and goes under "phone", the key that addCodePage reads. The handler copies next because
    // linkTo has returned by the time it runs.
    const auto linkTo = [this](PageType next) {
        return [this, next] { openPage(next, {{"phone", form_->value("phone")}}); };
    };
    // Without the register link, the forgotten-password link moves from x 762 to x 457.
    const bool mayRegister = Settings::getInstance()->isTrue("show_phone_reg_entry");
    if (mayRegister) form_->addLink("register", "注册", {453, middleY() - 156}, linkTo(PAGE_REGISTER));
    form_->addLink("forgot", "忘记密码？", {mayRegister ? 762.f : 457.f, middleY() - 156}, linkTo(PAGE_RESET));
    form_->addMainButton("登录", [this] { act("login"); });
}

void PhoneLoginPanel::addRevealSwitch() {
    const auto face = [](const char* frame) {
        const auto button = VButton::create(frame);
        button->setSize({button->width() * 2, button->height() * 2});
        return button;
    };
    auto* reveal = put(VSwitch::create(face("vc_pwd_show.png"), face("vc_pwd_hide.png"), false))
                       .anchored(anchor::kLeft)
                       .at(816, middleY() + 50)
                       .named("reveal")
                       .in(form_);
    reveal->statusCallback = [this](bool shown) {
        // The switch reports whether the password is shown, while the box asks whether it is
        // masked, hence the negation.
        form_->child<VcBoxInput>("password")->setPassword(!shown);
        form_->refresh();
    };
}

// Serves registering, a guest's reset and a signed-in user's reset. The two resets ask for a code
// in the same way but confirm it with different steps, since checkCode picks the next page from
// the step. The signed-in user's number comes from the answer stored by willLoad, the others from
// the intent.
void PhoneLoginPanel::addCodePage() {
    const bool registering = page() == PAGE_REGISTER;
    const bool ownNumber = page() == PAGE_RESET_OWN;
    addForm(registering ? "手机号注册" : "重置密码");
    form_->addPhoneField((ownNumber ? instanceData["resetpwd_info"] : intent)["phone"].asString(), !ownNumber);
    form_->addCodeField(LastCodeTimes::getInstance()->signIn,
                        [this, registering] { act(registering ? "phone_reg_code" : "phone_reset_code"); });
    const char* step = registering ? "register_code" : ownNumber ? "reset_pwd_code" : "reset_code";
    form_->addMainButton("下一步", [this, step] { act(step); });
}

void PhoneLoginPanel::addSetPasswordPage() {
    addForm("设置密码");
    form_->addNewPasswordFields();
    form_->addMainButton(page() == PAGE_SET_PASSWORD ? "开始闯关" : "确定修改", [this] {
        if (!form_->checkPasswordsMatch()) return;
        // A guest proceeds through a login that also sets the password, with "from" choosing the
        // action. The own-number page has a signed-in user, so it skips the login and changes the
        // password with temp_secret as proof.
        if (page() == PAGE_SET_PASSWORD) return act(intent["from"] == "register" ? "register" : "resetpwd");
        changePassword({{"type", "resetpwd_code"},
                        {"phone_no", intent["phone_no"].asString()},
                        {"temp_secret", intent["temp_secret"].asString()},
                        {"pwd", form_->digest("password")}});
    });
}

void PhoneLoginPanel::addChangePasswordPage() {
    addForm("修改密码");
    form_->addPasswordField(Row::Upper, "oldpwd", "🔐请输入旧密码");
    form_->addPasswordField(Row::Middle, "password", "🔐请输入新密码");
    form_->addPasswordField(Row::Lower, "password_comfirm", "🔐确认新密码");
    // No number is handed over, since the own-number page loads it in willLoad.
    form_->addLink("forgot", "忘记密码？", {766, middleY() - 220}, [this] { openPage(PAGE_RESET_OWN); });
    form_->addMainButton("确定修改", [this] {
        if (!form_->checkPasswordsMatch()) return;
        // Here "pwd" is the old password and "newpwd" the new one, whereas "resetpwd_code" carries
        // the new one as "pwd".
        changePassword({{"type", "resetpwd"}, {"pwd", form_->digest("oldpwd")}, {"newpwd", form_->digest("password")}});
    });
}

// This panel is replaced, so whatever the next page needs must be in members; nextPageIntent adds
// the backType and reload_tag. A pageType already in members is overwritten.
void PhoneLoginPanel::openPage(PageType page, Json members) {
    members.at("pageType") = static_cast<int>(page);
    openPanel<PhoneLoginPanel>(nextPageIntent(this, std::move(members)), START_REPLACE);
}

// --- The steps

void PhoneLoginPanel::act(const std::string& step) {
    // Events are tracked before the form is checked, so a press with an incomplete number counts
    // too.
    if (step == "phone_reg_code" || step == "phone_reset_code") {
        trackEvent(step);
        requestSmsCode(this, form_, step == "phone_reg_code" ? "register" : "reg_reset",
                       LastCodeTimes::getInstance()->signIn);
    } else if (step == "register_code" || step == "reset_code" || step == "reset_pwd_code") {
        trackEvent("ph_ck_" + step);
        checkCode(step);
    } else if (step == "login") {
        trackEvent("do_login");
        logIn();
    } else if (step == "register" || step == "resetpwd") {
        trackEvent("do_" + step);
        logInWithNewPassword(step);
    }
}

void PhoneLoginPanel::checkCode(const std::string& step) {
    if (!form_->hasWholePhone()) return;
    const std::string purpose = step == "register_code" ? "register" : "resetpwd";
    // "register_code" and "reset_code" lead to PAGE_SET_PASSWORD, where "from" later selects the
    // login action. "reset_pwd_code" leads to PAGE_SET_OWN_PASSWORD, which sends a fixed action
    // and gets no "from".
    const auto onConfirmed = [this, purpose, own = step == "reset_pwd_code"](const Json& result) {
        Json proof{{"phone_no", result["phone_no"]}, {"temp_secret", result["temp_secret"]}};
        if (!own) proof.at("from") = purpose;
        openPage(own ? PAGE_SET_OWN_PASSWORD : PAGE_SET_PASSWORD, proof);
    };
    internalAct({{"type", "phone_check_code"},
                 {"extra", purpose},
                 {"phone_no", form_->value("phone")},
                 {"code", form_->value("ident")},
                 {"device_id", PlatformUtils::getDeviceId()},
                 {"auto_reg", 1}},
                behindOverlay(this, onConfirmed, {.overlay = blockingSpinner()}), this);
}

void PhoneLoginPanel::logIn() {
    const std::string phone = form_->value("phone");
    const std::string digest = form_->digest("password");
    loginByPhone(this, {{"phone_no", phone}, {"phone_action", "login"}, {"password", digest}, {"enable_multi", 1}},
                 [this, phone, digest](bool signedIn, const std::string&, const Json& result) {
                     // An answer without a sign-in leads to the account choice if it lists several
                     // accounts; without such a list the page stays as it is.
                     signedIn ? completeSignIn(this) : offerAccounts(this, result, phone, digest);
                 });
}

// The step is sent as phone_action, so renaming a step changes the request as well.
void PhoneLoginPanel::logInWithNewPassword(const std::string& step) {
    const std::string phone = intent["phone_no"].asString();
    const std::string digest = form_->digest("password");
    const auto onAnswer = [this, step, phone, digest](bool signedIn, const std::string& message, const Json& result) {
        if (signedIn) return completeSignIn(this);
        // Registering ends with a toast when nobody was signed in, using the fallback text if the
        // service sent none. A reset may concern a number with several accounts, so it goes on to
        // offer them.
        if (step == "register") return toastError(message.empty() ? kLoginFailedMessage : message);
        offerAccounts(this, result, phone, digest);
    };
    loginByPhone(this,
                 {{"phone_action", step},
                  {"password", digest},
                  {"phone_no", phone},
                  {"temp_secret", intent["temp_secret"].asString()},
                  {"enable_multi", 1},
                  {"auto_reg", 1}},
                 onAnswer);
}

// Both ways of changing a password end here. The panel finishes in the success callback alone, so
// a refusal does not close it from here.
void PhoneLoginPanel::changePassword(RequestParams params) {
    params.emplace_back("device_id", PlatformUtils::getDeviceId());
    const auto onChanged = [this](const Json&) {
        toastSuccess("密码修改成功");
        finish();
    };
    actBehindOverlay(this, std::move(params), onChanged, {.overlay = blockingSpinner()});
}

}  // namespace qm
