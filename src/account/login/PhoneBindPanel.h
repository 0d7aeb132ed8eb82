#pragma once

#include <string>

#include "framework/VPanel.h"

namespace qm {

class KeypadForm;

/// Ties an account of an older login to a phone number: a notice, the number and its code, then a password.
/// Closes with {"login_type": "phone"} when bound, or {"escaped_bind": 1} when the settings let the pupil skip it.
/// Intent: "pageType", "from", "notice", "backType"; on the password page, "phone_no" and "temp_secret".
class PhoneBindPanel : public VPanel {
public:
    enum PageType : int { PAGE_CODE = 20, PAGE_PASSWORD = 40 };

    static RefPtr<PhoneBindPanel> create() { return makeRef<PhoneBindPanel>(); }

    /// Takes a step with what the form holds: "phbind_reg_code", "phbind_reg_code_confirm" or "ph_bind_setpwd".
    void act(const std::string& step);

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void showNotice();
    void addForm(const std::string& title);
    void addCodePage();
    void addPasswordPage();

    void checkCode();
    void setPassword();
    void completeBinding();

    KeypadForm* form_ = nullptr;
};

}  // namespace qm
