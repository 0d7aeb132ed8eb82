#pragma once

#include <string>

#include "framework/VPanel.h"

namespace qm {

// What the four dialogs about a chapter's offline pack share. Intent: "category_id".
class PackageDialog : public VPanel {
protected:
    int categoryId() const { return intent["category_id"].asInt(); }
    std::string chapterName() const;

    // The frame, whose children use screen coordinates.
    Node* addBox(const std::string& titleIcon, const std::string& title);
    // White text in the middle of the frame. `body` is markup.
    static void addText(Node* box, const std::string& body, float width, int lineHeight, const char* align);
    // Markup that shows any text in the highlight colour.
    static std::string highlighted(const std::string& text);
};

}  // namespace qm
