#include "question/elements/OString.h"

#include "base/Text.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "question/Parser.h"
#include "question/text/TextTools.h"

namespace qm::object {

namespace {

// A longer run is always offered to the line breaker.
constexpr std::size_t kLongRunBytes = 150;

// In font sizes.
constexpr float kAsciiWidth = 0.8f;
constexpr float kWideWidth = 1.0f;
constexpr float kSymbolLift = 0.05f;  // centres digits on Chinese text, and "=" on fraction bars
constexpr float kDotHeight = 0.85f;   // above the foot of the digits
constexpr float kDotRadius = 0.06f;

}  // namespace

Element OString::create(std::string_view text, Parser* parser, StyleFlags flags) {
    auto string = makeRef<OString>(text, parser, flags);
    string->addLabel();
    return string;
}

OString::OString(std::string_view text, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "string"), whole_(std::make_shared<const std::string>(text)), text_(*whole_) {
    hasNewline_ = text_.size() > kLongRunBytes;
}

OString::OString(std::shared_ptr<const std::string> whole, std::string_view text, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "string"), whole_(std::move(whole)), text_(text) {
    hasNewline_ = text_.size() > kLongRunBytes;
}

void OString::addLabel() {
    const bool dotted = text_.find(kDotAbove) != std::string::npos;
    auto* label = adopt(
        parser()->createLabel(dotted ? replaceAll(std::string(text_), kDotAbove, "") : std::string(text_), flags()));
    // An empty run is a blank line, and keeps a line's height.
    const Size size{label->width(), std::max(label->height(), fontSize())};
    setExtent(size, size.height / 2);
    label->setPosition(center() + Vec2{0, flags() & kSymbolFont ? kSymbolLift * fontSize() : 0});
    if (dotted) addDots(label->bounds().y + label->getBaseline() + kDotHeight * fontSize());
}

// A font would put each dot on the character before it, so they are drawn here, over the one that follows.
void OString::addDots(float y) {
    const auto measure = [this](std::string_view text) {
        return parser()->createLabel(std::string(text), flags())->width();
    };
    auto* dots = put(DrawNode::create()).named("dots").in(this);
    std::string_view rest = text_;
    float x = 0;
    for (auto mark = rest.find(kDotAbove); mark != std::string_view::npos; mark = rest.find(kDotAbove)) {
        x += measure(rest.substr(0, mark));
        rest.remove_prefix(mark + kDotAbove.size());
        dots->drawDot({x + measure(utf8_substr(rest, 0, 1)) / 2, y}, kDotRadius * fontSize(), parser()->color());
    }
}

OObject::Pieces OString::breakObject(float room, bool force) {
    if (room > width() && !hasNewline()) return {this, nullptr};
    const auto [head, tail] = utf8_pxdivstr(text_, room / fontSize(), kAsciiWidth, kWideWidth, force);
    return {head.empty() ? nullptr : create(head, parser(), flags()), createTail(tail)};
}

// A long tail will only be cut again, so it shares the text and is not measured: copying or measuring it for every
// line would make a paragraph cost its length squared.
Element OString::createTail(std::string_view text) const {
    if (text.empty()) return nullptr;
    if (text.size() > kLongRunBytes) return makeRef<OString>(whole_, text, parser(), flags());
    return create(text, parser(), flags());
}

std::string OString::toString() const {
    return format("{string[%s]}", std::string(text_));
}

}  // namespace qm::object
