#pragma once

#include <string>

#include "framework/VPanel.h"

/// The letters that cover a sign-in or binding page. Each takes the intent "notice".
namespace qm {

/// The markup that tells a newcomer to register by phone.
std::string registrationNotice();

/// A dialog of rich text that only its buttons close.
class LoginNoticePanel : public VPanel {
protected:
    void willLoad() override;

    /// Returns the frame.
    Node* addLetter(const std::string& title, const std::string& markup);
    /// A button named "ok" that closes the panel.
    void addOkButton(Node* frame, const std::string& caption);
};

/// Says that the social login has ended. Its intent "type" is "login", or anything else for registering.
class PhoneLoginQzoneNoticePanel : public LoginNoticePanel {
public:
    static RefPtr<PhoneLoginQzoneNoticePanel> create() { return makeRef<PhoneLoginQzoneNoticePanel>(); }

protected:
    void willEnter() override;
};

/// Asks a pupil of the social login to bind a number.
class PhoneBindNoticePanel : public LoginNoticePanel {
protected:
    void willEnter() override;
};

/// Says that the number belongs to another account. Closes with {"change_no": 1} to try another, or logs out.
class PhoneUsedNoticePanel : public LoginNoticePanel {
protected:
    void willEnter() override;
};

}  // namespace qm
