#pragma once

#include <string>

#include "engine/text/Label.h"

namespace qm {

// One line of editable text: a label that shows what was typed, or a placeholder while that is empty.
// It has no cursor and takes no touches; its owner decides when to attach it to the input method.
class TextField : public Node {
public:
    static RefPtr<TextField> create(const std::string& placeholder, const std::string& fontName, float fontSize);
    // The field that typing goes to, or null. The window, and tests, call its `insertText` and
    // `deleteBackward`.
    static TextField* focused();

    TextField(std::string placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;

    // Takes the keyboard from any other field. A field that leaves the stage gives it up.
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return focused() == this; }

    // Appends the text up to its first line feed; a line feed then detaches the field.
    virtual void insertText(const std::string& text);
    // Removes the last character.
    virtual void deleteBackward();
    // What the input method is still composing: shown after the text, not part of it.
    void setComposition(const std::string& text);

    void setString(const std::string& text);
    // The text itself, never the placeholder or the mask.
    const std::string& getString() const { return text_; }
    int getCharCount() const;

    // Shown once for every character in place of the text; empty shows the text.
    void setMask(const std::string& mask);
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color color);
    void setTextColor(Color color);
    // What is on screen; the field has this label's size.
    Label* getLabel() const { return label_; }

    void onExit() override;

protected:
    virtual void onAttached() {}
    virtual void onDetached() {}
    // After every change to what is shown, and so to the size.
    virtual void onShownTextChanged() {}

private:
    void refresh();

    Label* label_;
    std::string text_;
    std::string composition_;
    std::string placeholder_;
    std::string mask_;
    Color textColor_{255, 255, 255, 255};
    Color placeholderColor_{127, 127, 127, 255};
};

}  // namespace qm
