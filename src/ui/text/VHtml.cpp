/*
 * Lays out a small XML markup as labels and pictures in lines. parseXml walks the tree through
 * appendElement, which hands a style down, and text and pictures end in appendNode, which collects
 * them in the current line. A line's parts get their positions only when appendNewLine, or the end
 * of parseXml, closes it. Elements and characters draw on one shared allowance, room_, and once it
 * is used up the rest is dropped and a single mark added.
 */
#include "ui/text/VHtml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/text/Fonts.h"
#include "engine/text/Label.h"
#include "engine/text/Utf8.h"
#include "ui/images/VImage.h"
#include "ui/text/HexColor.h"

namespace qm {
namespace {

// Where the markup's allowance cuts it.
constexpr char kCutMark[] = "…";

// Markup may come from the service, so its numbers are held to what can be drawn.
float lengthAttribute(const tinyxml2::XMLElement& element, const char* name, float fallback) {
    const float value = element.FloatAttribute(name, fallback);
    // Finiteness is tested first because std::clamp would let a NaN through. An infinite value
    // gives the fallback, not the upper bound, and a negative one becomes 0.
    return std::isfinite(value) ? std::clamp(value, 0.f, budget::kMarkupLongest) : fallback;
}

}  // namespace

RefPtr<VHtml> VHtml::create(const std::string& markup, float width, bool shrinkToFit, int imageFlags) {
    auto html = makeRef<VHtml>(width, shrinkToFit, imageFlags);
    html->error_ = !html->parseXml(markup);
    return html;
}

std::string VHtml::escape(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            // The result is built in one pass over the input, so the '&' of an entity just written
            // is not escaped again.
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

// With shrinkToFit the content width starts at 0 and grows with the widest line; otherwise it
// starts at the full width, which gives even a short line room to be aligned in.
VHtml::VHtml(float width, bool shrinkToFit, int imageFlags)
    : contentWidth_(shrinkToFit ? 0 : width), maxWidth_(width), imageFlags_(imageFlags) {
    setAnchor(anchor::kCenter);
    setCascadeOpacity(true);
    container_ = put(Node::create()).in(this);
    container_->setCascadeOpacity(true);
}

bool VHtml::parseXml(const std::string& markup) {
    // Line feeds within a text have to survive parsing, since appendString looks for them.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(markup.data(), markup.size()) != tinyxml2::XML_SUCCESS) return false;
    const auto* root = document.RootElement();
    if (!root) return false;
    // The lower bound holds for the width given to create as well as for one in the markup.
    maxWidth_ = std::max(lengthAttribute(*root, "width", maxWidth_), budget::kMarkupLeastWidth);
    appendElement(*root, {});
    if (cutStyle_) {
        plainText_ += kCutMark;
        // Goes straight to appendLabel: the allowance is spent by now, and appendString would drop
        // the mark.
        appendLabel(kCutMark, *cutStyle_, 0);
    }
    // No line break follows the last line, so it is placed here.
    placeLine();
    return true;
}

void VHtml::applyAttributes(const tinyxml2::XMLElement& element, NodeParam& style) {
    if (const char* color = element.Attribute("color")) style.color = parseHexColor(color).value_or(style.color);
    // The inherited value is the fallback, so an element without the attribute keeps its parent's
    // size. A size of 0 is raised to 1.
    style.fontSize = std::clamp(lengthAttribute(element, "fontSize", style.fontSize), 1.f, budget::kMarkupLargestFont);
    style.lineHeight = lengthAttribute(element, "lineHeight", style.lineHeight);
    if (const char* align = element.Attribute("textAlign")) style.textAlign = parseTextAlign(align);
    // A label finds a font file by its name too, so "fontType" needs no reading.
    if (const char* font = element.Attribute("fontName")) style.fontName = font;
}

TextAlign VHtml::parseTextAlign(std::string_view name) {
    if (name == "center") return TextAlign::Center;
    return name == "right" ? TextAlign::Right : TextAlign::Left;
}

// The style is a copy: what an element sets reaches its children but not its siblings.
void VHtml::appendElement(const tinyxml2::XMLElement& element, NodeParam style) {
    if (room_ <= 0) return markCut(style);
    // An element costs as much as a character, so markup made of empty elements runs out too, and
    // nesting can go no deeper than the allowance.
    --room_;
    const std::string_view tag = element.Name();
    if (tag == "img") return appendImage(element, style.textAlign);
    if (tag == "br") return appendNewLine(style.lineHeight);
    // Closing an empty line of height 0 adds nothing, so a root div does not begin with a blank
    // line. After a br the line already has a height, which is then kept as a blank one.
    if (tag == "p" || tag == "div") appendNewLine(0);

    applyAttributes(element, style);
    const bool onlyChild = element.FirstChild() == element.LastChild();
    // The minimum applies to a label, not to the element as a whole, so it counts only when there
    // is no second child.
    const float minWidth = onlyChild ? lengthAttribute(element, "minWidth", 0) : 0;
    for (const auto* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (const auto* text = child->ToText()) appendString(text->Value(), style, minWidth);
        if (const auto* inner = child->ToElement()) appendElement(*inner, style);
    }
}

void VHtml::appendImage(const tinyxml2::XMLElement& element, TextAlign align) {
    RefPtr<Node> picture;
    if (const char* frame = element.Attribute("file")) picture = Sprite::tryFrameName(frame);
    if (const char* url = element.Attribute("src"); url && !picture) picture = VImage::create(url, imageFlags_);
    if (!picture) return;

    if (element.Attribute("width") && element.Attribute("height")) {
        const Size pixels{lengthAttribute(element, "width", 0), lengthAttribute(element, "height", 0)};
        // The attributes are in pixels and the node is not: 100 pixels at a content scale of 2
        // become 50.
        picture->setSize(pixels / Stage::getInstance()->contentScale());
    }
    appendNode(picture, align, 0);
}

void VHtml::appendString(std::string_view text, const NodeParam& style, float minWidth) {
    const std::size_t given = text.size();
    text = allowText(text);
    if (text.size() < given) markCut(style);
    plainText_ += text;
    if (text.empty()) return;
    const TextStyle measure{
        .face = Fonts::typefaceNamed(style.fontName), .fontSize = style.fontSize, .box = {maxWidth_, 0}};
    // The wrap takes up where the previous part ended, so a sentence divided among several spans
    // continues on the same line.
    const auto lines = breakRun(text, measure, lineX_, lastCharacter_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto [begin, end] = lines[i];
        // The first range joins the current line; each later one opens its own.
        if (i > 0) appendNewLine(style.lineHeight);
        // An empty line before a line feed still takes the style's height; one left for the next line does not.
        if (begin < end || (end < text.size() && text[end] == '\n')) {
            appendLabel(text.substr(begin, end - begin), style, minWidth);
        }
    }
}

// The front of the text that the markup still has room for, which it then uses up.
std::string_view VHtml::allowText(std::string_view text) {
    size_t end = 0;
    for (; end < text.size(); ++end) {
        const bool continues = (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
        // Room is checked only where a character begins, so the cut never splits one: with room
        // for 2, "a获b" keeps its first 4 bytes.
        if (continues) continue;
        if (room_ <= 0) break;
        --room_;
    }
    return text.substr(0, end);
}

// The first cut is the one that shows, in the style of what it cut.
void VHtml::markCut(const NodeParam& style) {
    if (!cutStyle_) cutStyle_ = style;
}

void VHtml::appendLabel(std::string_view text, const NodeParam& style, float minWidth) {
    // An empty node carries the line's height where there is no text to do so.
    if (text.empty()) return appendNode(Node::create({minWidth, 0}), style.textAlign, style.lineHeight);
    const auto label = Label::create(std::string(text), style.fontName, style.fontSize);
    label->setTextColor(style.color);
    if (minWidth > label->width()) {
        label->setDimensions(minWidth);
        label->setAlignment(style.textAlign);
    }
    appendNode(label, style.textAlign, style.lineHeight);
    // Has to follow appendNode, which resets it to 0 for parts that are not text.
    lastCharacter_ = decodeUtf8(text).back();
}

void VHtml::appendNode(RefPtr<Node> node, TextAlign align, float lineHeight) {
    lineHeight_ = std::max({lineHeight_, lineHeight, node->height()});
    // Only x is known for good here; the offset and the height can still change with later parts.
    line_.push_back({put(node).anchored(anchor::kLeft).in(container_), lineX_});
    lineAlign_ = align;
    lastCharacter_ = 0;
    lineX_ += node->width();
    contentWidth_ = std::max(contentWidth_, lineX_);
    setSize({contentWidth_, finishedHeight_ + lineHeight_});
    // Lines hang from the top edge, so that the finished ones need not move.
    container_->setY(height());
}

// Only once, when the line is complete: placing its parts at every part would cost a long line its length squared.
void VHtml::placeLine() {
    // The alignment counts halves of the free space: with 100 left over, 1 shifts the line by 50
    // and 2 by 100.
    const float offset = (contentWidth_ - lineX_) * static_cast<float>(lineAlign_) / 2;
    for (const auto& [part, x] : line_) part->setPosition(offset + x, -finishedHeight_ - lineHeight_ / 2);
    line_.clear();
}

void VHtml::appendNewLine(float lineHeight) {
    // Comes first, as it reads the position and heights that the next lines change.
    placeLine();
    finishedHeight_ += lineHeight_;
    lineX_ = 0;
    lineHeight_ = lineHeight;
}

}  // namespace qm
