#pragma once

#include <functional>
#include <string>

#include "engine/widgets/TextField.h"

namespace qm {

// The editable text inside a VTextField: it limits the length, masks a password and reports every change.
class VTextFieldInner : public TextField {
public:
    // What has happened since the owner last cleared these flags.
    struct Activity {
        bool attached = false;
        bool detached = false;
        bool inserted = false;
        bool deleted = false;
    };

    using TextField::TextField;

    // In characters; 0 or less is no limit. It holds for typing, not for setString.
    void setMaxLength(int length) { maxLength_ = length; }
    void setPasswordEnabled(bool enabled);
    // Ignored unless it is one printable ASCII character other than the space.
    void setPasswordStyleText(const std::string& mask);

    void insertText(const std::string& text) override;
    void deleteBackward() override;

    Activity activity;
    std::function<void()> textChangedCallback;
    std::function<void()> attachCallback;
    std::function<void()> detachCallback;

protected:
    void onAttached() override;
    void onDetached() override;
    void onShownTextChanged() override;

private:
    int maxLength_ = 0;
    bool password_ = false;
    std::string passwordMask_ = "*";
};

}  // namespace qm
