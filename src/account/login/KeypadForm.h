#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace qm {

class VButtonBase;
class VcBoxInput;

/// The dialog of the phone panels: digit fields on the left, a keypad on the right and a main button that works once
/// every field is full. The keypad fills the fields in the order of adding. Its children use screen coordinates, and
/// its art is in the sheet "vipcode".
class KeypadForm : public Node {
public:
    using Callback = std::function<void()>;
    enum class Row { Upper, Middle, Lower };

    /// It pops in by itself.
    explicit KeypadForm(const std::string& title);

    /// The field "phone", in the upper row. One that is not `editable` only shows the number.
    void addPhoneField(const std::string& number, bool editable = true);
    /// A masked field of eight digits.
    VcBoxInput* addPasswordField(Row row, const std::string& name, const std::string& caption);
    /// The fields "password" and "password_comfirm", filling the upper and the middle row.
    void addNewPasswordFields();
    /// The field "ident" and the button that asks for a code, which gives way to a countdown for a minute after
    /// `lastCodeTime` (server seconds). That variable must outlive the form.
    void addCodeField(const std::int64_t& lastCodeTime, Callback requestCode);

    void addHint(Row row, float x, const std::string& text);
    /// Underlined text to tap, placed by its centre.
    void addLink(const std::string& name, const std::string& text, Vec2 position, Callback onClick);
    /// Named "confirm".
    void addMainButton(const std::string& caption, Callback onClick);
    void addCloseButton(Callback onClick);

    /// A digit's character, or VcBoxInput::kDeleteKey.
    void keyPress(int key);
    /// Told the number after each key, while it can be edited.
    std::function<void(const std::string& number)> phoneTypedCallback;

    /// Empty when there is no such field.
    std::string value(const std::string& name) const;
    /// What is sent in place of a password.
    std::string digest(const std::string& name) const;
    bool hasWholePhone() const;
    /// Whether "password" and "password_comfirm" agree; tells the pupil when they do not.
    bool checkPasswordsMatch() const;
    void clearCode();
    /// Moves the highlight and enables the buttons, after a field was changed from outside.
    void refresh();

private:
    void addKeypad();
    VcBoxInput* addField(Row row, const std::string& name, int digits, const std::string& caption);
    VcBoxInput* field(const std::string& name) const;

    std::vector<VcBoxInput*> inputs_;
    VButtonBase* codeButton_ = nullptr;
    VButtonBase* mainButton_ = nullptr;
};

}  // namespace qm
