#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

class Label;
class VTextFieldInner;

// A one-line text input with a blinking cursor, anchored at its centre. A tap on it opens the keyboard and a tap
// anywhere else closes it. Its size is the area that takes the tap: that of the placeholder until it is given one.
class VTextField : public Node {
public:
    static RefPtr<VTextField> create(const std::string& placeholder, const std::string& fontName, float fontSize);

    VTextField(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~VTextField() override;

    void attachWithIME();
    void detachWithIME();

    void setString(const std::string& text);
    // What was entered: never the placeholder or the mask.
    const std::string& getString() const;

    // In characters; 0 or less is no limit.
    void setMaxLength(int length);
    void setPasswordEnabled(bool enabled);
    void setPlaceHolderColor(Color color);
    // The cursor takes the same colour.
    void setTextColor(Color color);

    VTextFieldInner* getInner() const { return inner_; }

    void setSize(Size size) override;

private:
    void resetContent();

    VTextFieldInner* inner_;
    Label* cursor_;
};

}  // namespace qm
