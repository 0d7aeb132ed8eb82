#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

class Label;

/// Shows what the clip that is playing means. It hangs from its position and is hidden to begin with.
class TranslationBox : public Node {
public:
    static RefPtr<TranslationBox> create() { return makeRef<TranslationBox>(); }
    TranslationBox();

    /// Grows or shrinks to fit the text. An empty text hides the box.
    void showText(const std::string& text);

    void setSize(Size size) override;

private:
    Node* background_;
    Node* container_;
    Label* label_;
};

}  // namespace qm
