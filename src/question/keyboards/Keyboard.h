#pragma once

#include <string>

#include "question/keyboards/Textinput.h"

namespace qm {

// The base of the on-screen keyboards, anchored at its centre. Each key edits a copy of the focused input's value and
// hands it back. Keys are named "key_" and their code.
class Keyboard : public Node {
public:
    Keyboard();

    // Starts typing into the input, after blurring any other. True when the keyboard was not shown before.
    virtual bool show(Textinput* input, const Json& value, int maxLength, const std::string& extraKeys);
    // Blurs the input and lets go of it, if it is the one being typed into; true then.
    virtual bool hide(Textinput* input);
    bool isShowed() const { return target_ != nullptr; }
    bool isFocusTarget(const Textinput* input) const { return input && input == target_; }
    Textinput* focusTarget() const { return target_; }

    // False when the key did nothing: there is no input, it refused, or there is no room or nothing to delete.
    virtual bool triggerKeyPress(KeyCode code, std::string_view text = {});

protected:
    const Json& value() const { return value_; }
    virtual void onValueChanged() {}

private:
    static constexpr int kLeastMaxLength = 10;

    bool append(std::string_view text);
    bool deleteLast();
    Json& getLastValue();

    Textinput* target_ = nullptr;
    Json value_ = Json::array();
    std::size_t maxLength_ = kLeastMaxLength;  // in bytes, of the last string
};

// What a key types; empty for the keys that type nothing.
std::string textOfKey(KeyCode code, std::string_view text = {});

}  // namespace qm
