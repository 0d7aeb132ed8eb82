#pragma once

#include <string>

#include "base/RequestParamData.h"
#include "framework/VPanel.h"

namespace qm {

class KeypadForm;

/// One page of signing in by phone number, or of changing the password. A step to another page replaces the panel.
///
/// Intent: "pageType"; "backType" ("reload" starts the app over at home with "reload_tag", anything else closes with
/// {"login_type": "phone"}); "from" and "notice"; the number as "phone_no" or, on a code page, "phone"; "temp_secret".
class PhoneLoginPanel : public VPanel {
public:
    enum PageType : int {
        PAGE_LOGIN = 1,
        PAGE_REGISTER = 20,
        PAGE_RESET = 30,         // A guest has forgotten the password.
        PAGE_SET_PASSWORD = 40,  // After either of those two.
        PAGE_CHANGE_PASSWORD = 50,
        PAGE_RESET_OWN = 60,         // The signed-in pupil has forgotten it.
        PAGE_SET_OWN_PASSWORD = 70,  // After that.
    };

    static RefPtr<PhoneLoginPanel> create() { return makeRef<PhoneLoginPanel>(); }

    /// Takes a step with what the form holds: "phone_reg_code", "phone_reset_code", "register_code", "reset_code",
    /// "reset_pwd_code", "register", "resetpwd" or "login".
    void act(const std::string& step);

protected:
    void willLoad() override;
    void willEnter() override;

private:
    int page() const { return intent["pageType"].asInt(); }
    void trackPage();
    bool showNoticeOnce();

    void addForm(const std::string& title);
    void addLoginPage();
    void addRevealSwitch();
    void addCodePage();
    void addSetPasswordPage();
    void addChangePasswordPage();
    void openPage(PageType page, Json members = Json::object());

    void checkCode(const std::string& step);
    void logIn();
    void logInWithNewPassword(const std::string& step);
    void changePassword(RequestParams params);

    KeypadForm* form_ = nullptr;
};

}  // namespace qm
