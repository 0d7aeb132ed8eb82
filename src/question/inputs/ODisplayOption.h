#pragma once

#include "question/elements/OSection.h"

namespace qm::object {

// One option of a choice: a lettered button beside its wrapped content.
class ODisplayOption : public OObject {
public:
    // The suffix goes after the parser's option style in the names of the button's frames.
    static RefPtr<ODisplayOption> create(Element content, std::string suffix, std::string tag, Parser* parser,
                                         StyleFlags flags);
    ODisplayOption(Element content, std::string suffix, std::string tag, Parser* parser, StyleFlags flags);

    const std::string& optionTag() const { return optionTag_; }

    void select() { setSelected(true); }
    void unselect() { setSelected(false); }
    bool isSelect() const { return selected_; }

    // After judging: this is the right option, or a wrong one that the pupil chose.
    void setSolution();
    void setAnswer();

    void limitSizeWidth(float width) override;
    void compose() override;

private:
    void setSelected(bool selected);
    // The button is named after its state: "normal", "select", "solution" or "answer".
    void showButton(const char* state, Color tagColor);

    std::string suffix_;
    std::string optionTag_;
    bool selected_ = false;
    Node* button_ = nullptr;
    OSection* section_ = nullptr;
};

}  // namespace qm::object
