/*
 * Binds a phone number in two pages, each a panel of its own chosen by pageType. The code page
 * first opens a notice and gets its form on the next entry; a confirmed code replaces the panel
 * with the password page, handing over the number and temp_secret. Setting the password is a phone
 * login, which ends in completeBinding or in the choice between accounts.
 */
#include "account/login/PhoneBindPanel.h"

#include "account/login/KeypadForm.h"
#include "account/login/LoginNotices.h"
#include "account/login/PhoneRequests.h"
#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void PhoneBindPanel::willLoad() {
    addDependSheet("vipcode");
    setBackground(kDimmed);
    // An opener may leave pageType out and then starts at the code page.
    if (!intent.has("pageType")) setIntent("pageType", static_cast<int>(PAGE_CODE));
}

void PhoneBindPanel::willEnter() {
    switch (intent["pageType"].asInt()) {
        case PAGE_CODE: return instanceData.has("showed_notice") ? addCodePage() : showNotice();
        case PAGE_PASSWORD: return addPasswordPage();
        default: return addForm("");
    }
}

// The mark is set before the notice opens, so the next entry goes to addCodePage instead of
// showing the notice again. Until then form_ is still null.
void PhoneBindPanel::showNotice() {
    setInstanceData("showed_notice", 1);
    openPanel<PhoneBindNoticePanel>({{"from", intent["from"].asString()}, {"notice", intent["notice"]}});
}

void PhoneBindPanel::addForm(const std::string& title) {
    form_ = put(makeRef<KeypadForm>(title)).in(root);
    // With force_phbind there is no close button, and keyPress returns true for the back key
    // alone. Otherwise phbind_noescape decides whether closing reports escaped_bind or no data.
    if (Settings::getInstance()->isTrue("force_phbind")) {
        keyPress = [](int key) { return key == KEY_BACK; };
        return;
    }
    form_->addCloseButton([this] {
        Settings::getInstance()->isTrue("phbind_noescape") ? finish() : finishWithData({{"escaped_bind", 1}});
    });
}

void PhoneBindPanel::addCodePage() {
    addForm("绑定手机号");
    form_->addPhoneField("");
    form_->addCodeField(LastCodeTimes::getInstance()->binding, [this] { act("phbind_reg_code"); });
    form_->addMainButton("下一步", [this] { act("phbind_reg_code_confirm"); });
}

void PhoneBindPanel::addPasswordPage() {
    addForm("设置密码");
    form_->addNewPasswordFields();
    form_->addMainButton("完成绑定", [this] {
        if (form_->checkPasswordsMatch()) act("ph_bind_setpwd");
    });
}

void PhoneBindPanel::act(const std::string& step) {
    if (step == "phbind_reg_code") {
        requestSmsCode(this, form_, "bind", LastCodeTimes::getInstance()->binding);
    } else if (step == "phbind_reg_code_confirm") {
        checkCode();
    } else if (step == "ph_bind_setpwd") {
        trackEvent("do_" + step);
        setPassword();
    }
}

void PhoneBindPanel::checkCode() {
    if (!form_->hasWholePhone()) return;
    // The number is taken from the reply, not from the form, and travels with the secret that
    // setPassword sends back.
    const auto onConfirmed = [this](const Json& result) {
        const Json next{{"pageType", static_cast<int>(PAGE_PASSWORD)},
                        {"from", "phbind"},
                        {"phone_no", result["phone_no"]},
                        {"temp_secret", result["temp_secret"]}};
        openPanel<PhoneBindPanel>(nextPageIntent(this, next), START_REPLACE);
    };
    // A number that is already used gets a notice with the service's text instead of a toast.
    const auto onFailure = [](const std::string& message, const Json& result) {
        if (result["phone_used"].asInt() <= 0) return toastError(message);
        openPanel<PhoneUsedNoticePanel>({{"notice", result["phone_used_notice"]}});
    };
    Player::me()->internalAct({{"type", "phbind_check_code"},
                               {"phone_no", form_->value("phone")},
                               {"code", form_->value("ident")},
                               {"device_id", PlatformUtils::getDeviceId()}},
                              behindOverlay(this, onConfirmed, {.overlay = blockingSpinner(), .onFailure = onFailure}),
                              this);
}

void PhoneBindPanel::setPassword() {
    const std::string phone = intent["phone_no"].asString();
    const std::string digest = form_->digest("password");
    // Number and digest are copied into the callback because offerAccounts hands them to the
    // account choice, which logs in with them again.
    loginByPhone(this,
                 {{"phone_action", "resetpwd"},
                  {"password", digest},
                  {"phone_no", phone},
                  {"temp_secret", intent["temp_secret"].asString()},
                  {"enable_multi", 1}},
                 [this, phone, digest](bool signedIn, const std::string&, const Json& result) {
                     signedIn ? completeBinding() : offerAccounts(this, result, phone, digest);
                 });
}

// Unlike completeSignIn, "reload" here loads the current scene again instead of going home, after
// the panel has finished.
void PhoneBindPanel::completeBinding() {
    if (intent["backType"] != "reload") return finishWithData({{"login_type", "phone"}});
    finish();
    VDirector::getInstance()->reloadCurrentScene("", false);
}

}  // namespace qm
