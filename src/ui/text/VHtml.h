#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Budgets.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace tinyxml2 {
class XMLElement;
}

namespace qm {

// Rich text from a small XML markup, placed by its centre:
//
//   <div fontSize="42" textAlign="center">获得<span color="#ff0">20</span><img file="coin.png"/><br/>真棒</div>
//
// `p` and `div` start a line, `br` ends one, and `img` shows a sprite frame ("file") or a remote picture ("src", with
// "width" and "height" in pixels). Any element but those last two may set "color", "fontSize", "fontName",
// "textAlign", "lineHeight" and "minWidth"; the root may set the wrapping "width". A picture joins the current line,
// however wide. What passes the markup's allowance is left out, with "…" where it was cut.
class VHtml : public Node {
public:
    // Lines wrap at `width`. With `shrinkToFit` the node is only as wide as its widest line. `imageFlags` go to each
    // VImage. Never null: markup that does not parse gives an empty node for which hasError() is true.
    static RefPtr<VHtml> create(const std::string& markup, float width, bool shrinkToFit = false, int imageFlags = 0);

    // Makes a name or any other outside text safe to put into markup.
    static std::string escape(std::string_view text);

    // "center", "right", or anything else for left.
    static TextAlign parseTextAlign(std::string_view name);

    VHtml(float width, bool shrinkToFit, int imageFlags);

    bool hasError() const { return error_; }

    // The text without its markup.
    std::string visibleText() const override { return plainText_; }

private:
    // The style that an element hands down to its children.
    struct NodeParam {
        Color color = kWhite;
        float fontSize = 48;
        float lineHeight = 64;
        std::string fontName = "Arial";
        TextAlign textAlign = TextAlign::Left;
    };

    struct LineNodeContext {
        Node* node;
        float x;
    };

    static void applyAttributes(const tinyxml2::XMLElement& element, NodeParam& style);

    bool parseXml(const std::string& markup);
    void appendElement(const tinyxml2::XMLElement& element, NodeParam style);
    void appendImage(const tinyxml2::XMLElement& element, TextAlign align);
    void appendString(std::string_view text, const NodeParam& style, float minWidth);
    void appendLabel(std::string_view text, const NodeParam& style, float minWidth);
    void appendNode(RefPtr<Node> node, TextAlign align, float lineHeight);
    void appendNewLine(float lineHeight);
    void markCut(const NodeParam& style);
    void placeLine();
    std::string_view allowText(std::string_view text);

    Node* container_ = nullptr;
    float contentWidth_;
    float maxWidth_;
    int imageFlags_;
    bool error_ = false;
    std::string plainText_;

    // The current line is placed once it is complete, by the alignment of its last part.
    std::vector<LineNodeContext> line_;
    TextAlign lineAlign_ = TextAlign::Left;
    float lineX_ = 0;
    float lineHeight_ = 0;
    char32_t lastCharacter_ = 0;  // of the line's last part when it is text, where a line may not always break
    float finishedHeight_ = 0;
    // What the markup may still lay out (budget::kMarkupLaidOut), and the style where it ran out, if it did.
    int room_ = budget::kMarkupLaidOut;
    std::optional<NodeParam> cutStyle_;
};

}  // namespace qm
