/*
 * Wraps the title box and the fixed text style of the pack dialogs. A dialog adds its box first,
 * then joins fixed words and highlighted pieces into one body for addText.
 */
#include "navigation/stages/chapters/PackageDialog.h"

#include "services/screen/ScreenKit.h"

namespace qm {

std::string PackageDialog::chapterName() const {
    return Player::me()->getCategory(categoryId())["name"].asString();
}

Node* PackageDialog::addBox(const std::string& titleIcon, const std::string& title) {
    auto* box = addDialog<SmallTitleBox>(this);
    box->setTitle(titleIcon, title);
    return box;
}

// `body` enters the pattern unchanged; the dialogs pass their variable text through highlighted()
// first.
void PackageDialog::addText(Node* box, const std::string& body, float width, int lineHeight, const char* align) {
    const char* pattern = R"(<div color="#FFF" fontSize="48" fontName="Arial" lineHeight="%d" textAlign="%s">%s</div>)";
    putRichText(format(pattern, lineHeight, align, body), width).at(screenCenter()).named("text").in(box);
}

std::string PackageDialog::highlighted(const std::string& text) {
    return markup(R"(<span color="#ffd61f">%s</span>)", text);
}

}  // namespace qm
