#pragma once

#include "question/inputs/OInput.h"

namespace qm::object {

// The base of the typed inputs: an underlined blank that grows with its content and takes the focus on a tap.
class OFill : public OInput {
public:
    OFill(Kind kind, Parser* parser, StyleFlags flags, std::string name);

    // Fills in the answer and colours the underline.
    void setAnswerResult(const Json& answer, const Json& item) override;
    void compose() override;

protected:
    // For a subclass's constructor. The content's anchor is its bottom left.
    void setContent(RefPtr<Node> content);
    // Lays the lines around the blank out again if it has to grow or shrink.
    void onContentChanged();
    virtual void onBodyClick() { focus(); }

private:
    Size wantedSize() const;
    void listenToTaps();

    LineNode* underline_;
    Node* content_ = nullptr;
    bool pressed_ = false;
};

}  // namespace qm::object
