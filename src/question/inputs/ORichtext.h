/*
 * Passes value and solution straight on to the box, and adds its own handling of focus and keys.
 */
#pragma once

#include "question/inputs/OFill.h"
#include "question/inputs/RichTextinput.h"

namespace qm::object {

// A blank with one typed box. Its value is the text.
class ORichtext : public OFill {
public:
    static RefPtr<OInput> fromJson(const Json& element, Parser* parser, StyleFlags flags);
    ORichtext(Parser* parser, StyleFlags flags);

    Json val() const override { return box_->getValue(); }
    bool isEmpty() const override { return box_->isEmpty(); }
    void setAnswer(const Json& value) override { box_->restore(value); }
    void setSolution(const Json& item) override { box_->setSolution(item); }

    void focus() override;
    void blur() override;
    // Asks the box, not the base's flag: Keyboard blurs a box directly when another input takes
    // over, and the flag does not learn of it.
    bool isFocus() const override { return box_->isFocus(); }

private:
    bool onKey(KeyCode code);

    RefPtr<RichTextinput> box_;
};

}  // namespace qm::object
