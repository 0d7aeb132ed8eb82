/*
 * Builds a tree of elements from JSON by recursion: parseObject guards depth and room, dispatch
 * picks a handler from the value's shape, and the parser is passed to every element created.
 * Handlers share state in the parser, so order matters: parse clears the inputs and starts the
 * image list before it opens the room, and closes the room before it appends the images. Text and
 * elements draw on the same room_. A null element means failure, while an empty OObject stands in
 * for something left out.
 */
#include "question/Parser.h"

#include <algorithm>

#include "base/Text.h"
#include "engine/text/Label.h"
#include "question/ElementTypes.h"
#include "question/elements/OEquation.h"
#include "question/elements/OImage.h"
#include "question/elements/OMerge.h"
#include "question/elements/ONewline.h"
#include "question/elements/OString.h"
#include "question/inputs/OInput.h"
#include "question/keyboards/KeyCodes.h"
#include "question/text/TextRuns.h"
#include "question/text/TextTools.h"

namespace qm::object {

namespace {

// The ranges skip the space, the digits, '+', '-' and '.', so ',' and '/', which lie among them,
// are tested singly. Bytes of 0x80 and above fail whether char is signed or not.
bool needsExtraKey(char byte) {
    return (byte >= '!' && byte <= '*') || byte == ',' || byte == '/' || (byte >= ':' && byte <= '~');
}

std::string keysOfText(std::string_view text) {
    std::string keys;
    // Each pass takes a run of non-ASCII bytes, possibly empty, and the one ASCII byte that ends
    // it. In "2x/3" only 'x' and '/' give keys. A key that occurs twice is listed twice.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
        if (text.substr(at, end - at) == kPiText) keys += static_cast<char>(kKeyPi);
        if (end < text.size() && needsExtraKey(text[end])) keys += text[end];
        at = end + 1;
    }
    return keys;
}

}  // namespace

RefPtr<Parser> Parser::create(std::string font, std::string symbolFont, float fontSize, Color color, float maxWidth) {
    return makeRef<Parser>(std::move(font), std::move(symbolFont), fontSize, color, maxWidth);
}

Parser::Parser(std::string font, std::string symbolFont, float fontSize, Color color, float maxWidth)
    : font_(std::move(font)),
      symbolFont_(std::move(symbolFont)),
      fontSize_(fontSize),
      color_(color),
      maxWidth_(maxWidth) {}

float Parser::getScale(StyleFlags flags) {
    const bool large = flags & kLargeScale;
    switch (flags & kScriptLevelMask) {
        case 0: return large ? 1.5f : 1.0f;
        case 1: return large ? 0.42f : 0.6f;
        default: return large ? 0.8f : 0.42f;
    }
}

RefPtr<Label> Parser::createLabel(const std::string& text, StyleFlags flags) const {
    auto label = Label::create(text, flags & (kLargeScale | kSymbolFont) ? symbolFont_ : font_, getFontSize(flags));
    label->setTextColor(color_);
    if (shadow_) label->enableShadow(shadow_->color, shadow_->offset);
    return label;
}

void Parser::openRoom(int givenBack) {
    // What is given back counts before the room is measured: with 10 left and 30 returned, the
    // rendering may use 40. Only room_ is clamped; the allowance keeps its full value.
    if (allowance_) *allowance_ += givenBack;
    room_ = allowance_ ? std::clamp(*allowance_, 0, budget::kQuestionLaidOut) : budget::kQuestionLaidOut;
    roomAtOpening_ = room_;
    open_ = true;
}

int Parser::closeRoom() {
    open_ = false;
    // Opened with 500 and left with 420, a rendering has used 80, which comes off the shared
    // allowance if there is one.
    const int used = roomAtOpening_ - std::max(room_, 0);
    if (allowance_) *allowance_ -= used;
    return used;
}

RefPtr<OSection> Parser::parse(const Json& value, StyleFlags flags) {
    inputs_.clear();
    floatingImages_.emplace();
    openRoom(0);
    Element content = parseObject(value, flags);
    closeRoom();
    // Floating images follow the content in the order they were met, each after a line break.
    if (!floatingImages_->empty()) {
        std::vector<Element> parts{content};
        for (const Element& image : *floatingImages_) {
            parts.push_back(ONewline::create(this, flags));
            parts.push_back(image);
        }
        content = OMerge::create(std::move(parts), this, flags);
    }
    floatingImages_.reset();
    return OSection::create(content, this, flags, maxWidth_);
}

Element Parser::parseAgain(const Json& value, StyleFlags flags, int& laidOut) {
    // Within another rendering, as an input is made, it draws on that one's room.
    if (open_ || depth_ > 0) {
        // The room belongs to the outer rendering, so it is neither opened nor closed here. The
        // cost is the drop in room_: from 200 to 170 makes 30.
        const int before = room_;
        Element element = parseObject(value, flags);
        laidOut = before - room_;
        return element;
    }
    // The exchange zeroes laidOut as it hands over the earlier cost, so the same amount cannot be
    // given back twice. Even with the allowance used up, a layout that took 40 leaves 40 for its
    // replacement.
    openRoom(std::exchange(laidOut, 0));
    Element element = parseObject(value, flags);
    laidOut = closeRoom();
    return element;
}

Element Parser::parseObject(const Json& value, StyleFlags flags) {
    // An outermost call that no openRoom brackets gets the full budget and leaves the shared
    // allowance alone.
    if (depth_ == 0 && !open_) room_ = budget::kQuestionLaidOut;
    // An empty object, not null, is returned here, so that running out of room does not make the
    // enclosing element look failed.
    if (depth_ >= budget::kQuestionDepth || room_ <= 0) return OObject::create(this, flags);
    --room_;
    // inputs_ holds plain pointers, so the inputs of a dropped element must leave the list or they
    // would dangle. The count from before the descent marks where to cut.
    const std::size_t inputsBefore = inputs_.size();
    ++depth_;
    Element element = dispatch(value, flags);
    --depth_;
    // An element that fails takes the inputs inside it along.
    if (!element) inputs_.resize(inputsBefore);
    return element;
}

Element Parser::parseMember(const Json& object, std::string_view name, StyleFlags flags) {
    const Json* member = object.find(name);
    return member ? parseObject(*member, flags) : nullptr;
}

Element Parser::dispatch(const Json& value, StyleFlags flags) {
    if (value.isString()) return parseText(value.view(), flags);
    if (value.isNumber()) return parseText(value.GetContentString(), flags);
    if (value.isArray()) return OMerge::fromJson(value, this, flags);
    // The order of these tests decides: an object with both "index" and "value" is an input. An
    // object that matches no case becomes an empty element.
    if (value.has("index")) return parseInput(value, flags);
    if (value.has("value")) {
        const std::string_view type = value["type"].view();
        if (type == "img") return parseImage(value["value"], flags);
        if (type == "equation") return OEquation::fromJson(value, this, flags);
        if (const ElementFactory make = findElementFactory(type)) return make(value["value"], this, flags);
    }
    return OObject::create(this, flags);
}

Element Parser::parseInput(const Json& element, StyleFlags flags) {
    const InputFactory make = findInputFactory(element["type"].view());
    if (!make) return OObject::create(this, flags);
    const RefPtr<OInput> input = make(element, this, flags);
    if (!input) return nullptr;
    const Json& index = element["index"];
    // The index may be written as a number or as a string, 2 or "2".
    input->index = index.isString() ? toInt(index.view()) : index.asInt();
    inputs_.push_back(input);
    return input;
}

Element Parser::parseImage(const Json& value, StyleFlags flags) {
    const RefPtr<OImage> image = OImage::fromJson(value, this, flags);
    // Images can float only during parse, when the list exists; in any other call they stay in
    // place. A floating image leaves an empty object where it stood.
    if (!image || !image->isFloating() || !floatingImages_) return image;
    floatingImages_->push_back(image);
    return OObject::create(this, flags);
}

std::string_view Parser::allowText(std::string_view text) {
    if (depth_ == 0 && !open_) room_ = budget::kQuestionLaidOut;
    const auto room = static_cast<std::size_t>(std::max(room_, 0));
    // Room is counted in characters while the view is cut in bytes, so the cut falls between
    // characters even in multi-byte text. With room for 3, "abcde" gives "abc" and the room drops
    // to 0.
    const std::size_t count = characterCount(text);
    if (count <= room) {
        room_ -= static_cast<int>(count);
        return text;
    }
    room_ = 0;
    return text.substr(0, offsetAfterCharacters(text, room));
}

Element Parser::parseText(std::string_view source, StyleFlags flags) {
    std::string text(source);
    // Replacing comes before counting, so "[br]" costs one character of room instead of four.
    str_replace("[br]", "\n", text);
    str_replace("&nbsp;", " ", text);
    // allowText returns a prefix of text, so its length alone is enough to shorten the string in
    // place.
    text.resize(allowText(text).size());

    std::vector<Element> parts;
    for (const auto& [kind, run] : splitIntoRuns(text)) {
        if (kind == TextRun::Kind::Newline) {
            parts.push_back(ONewline::create(this, flags));
        } else {
            parts.push_back(OString::create(run, this, kind == TextRun::Kind::Symbol ? flags | kSymbolFont : flags));
        }
    }
    if (parts.size() == 1) return parts.front();
    return OMerge::create(std::move(parts), this, flags);
}

std::string Parser::parseKeys(const Json& solution) {
    if (solution.isString()) return keysOfText(solution.view());
    // A "value" member is followed to any depth, and the keys of a list are joined in order:
    // {"value": ["1/2", "x"]} gives "/x".
    if (const Json* value = solution.find("value")) return parseKeys(*value);
    std::string keys;
    for (const Json& element : solution.elements()) keys += parseKeys(element);
    return keys;
}

}  // namespace qm::object
