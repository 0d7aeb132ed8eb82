#pragma once

#include "question/inputs/OFill.h"
#include "question/inputs/RichTextinput.h"

namespace qm::object {

// A blank with a typed box for each part of a fraction. Its value is [numerator, denominator], followed by the integer
// part when the element's "value" has an "integer".
class OFractionEditor : public OFill {
public:
    static RefPtr<OInput> fromJson(const Json& element, Parser* parser, StyleFlags flags);
    OFractionEditor(bool mixed, Parser* parser, StyleFlags flags);

    Json val() const override;
    bool isEmpty() const override;
    void setAnswer(const Json& value) override;
    void setSolution(const Json& item) override;
    Json display(const Json& value) const override;

    // Focuses the first empty box, or else the denominator.
    void focus() override;
    void blur() override;
    bool isFocus() const override;

private:
    Element addBox(const char* name);
    std::vector<RichTextinput*> boxesInValueOrder() const;
    void moveFocus(std::size_t from, std::size_t to);
    bool onDelete(std::size_t box);
    void onConfirm(std::size_t box);

    // In typing order: the integer part if there is one, the numerator, the denominator.
    std::vector<RichTextinput*> boxes_;
    Element fraction_;
};

}  // namespace qm::object
