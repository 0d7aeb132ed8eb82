#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// "textAlign", "lineHeight" and "minWidth"; the root may set the wrapping "width".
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

    // What one markup may lay out, in characters (a newline too) and elements together, as much as a question may;
    // beyond it text is cut and elements are left out. Every line holds at least one of them. No notice or letter
    // comes near, and a hostile markup would otherwise take seconds and hundreds of MiB.
    static constexpr int kMaxLaidOut = 12'000;
    // The narrowest that lines wrap at, so that a line holds more than one character of a common size.
    static constexpr float kMinWidth = 100;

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
    size_t findLineEnd(std::string_view text, size_t start, size_t from, const NodeParam& style) const;
    void appendLabel(std::string_view text, const NodeParam& style, float minWidth);
    void appendNode(RefPtr<Node> node, TextAlign align, float lineHeight);
    void appendNewLine(float lineHeight);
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
    float finishedHeight_ = 0;
    int room_ = kMaxLaidOut;
};

}  // namespace qm
