#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "engine/core/Budgets.h"
#include "question/elements/OSection.h"

namespace qm {
class Label;
}

namespace qm::object {

class OInput;

// Turns question JSON into laid-out nodes, and is the context (fonts, colour, width) that those nodes share:
//     auto parser = Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, 1600);
//     put(parser->parse(record["analyze"])).at(50, y).in(page);
// What cannot be rendered is left out; nothing here fails.
class Parser : public Ref {
public:
    // The look of choice options: the name in their frames, and the colour of the tag in each state.
    struct OptionStyle {
        std::string_view name;
        Color normal;
        Color select;
        Color solution;
        Color answer;
    };
    static constexpr OptionStyle OPTIONSTYLE_DEFAULT{"default", kWhite, kWhite, kWhite, kWhite};  // on the dark board
    static constexpr OptionStyle OPTIONSTYLE_S1{"s1", {162, 151, 100}, kWhite, kWhite, kWhite};   // on paper

    static RefPtr<Parser> create(std::string font, std::string symbolFont, float fontSize, Color color, float maxWidth);
    Parser(std::string font, std::string symbolFont, float fontSize, Color color, float maxWidth);

    // Set these before parsing. The blank's width and padding are in font sizes.
    OptionStyle optionStyle = OPTIONSTYLE_DEFAULT;
    float blankMinWidth = 3.0f;
    float blankPadding = 0.2f;
    void enableShadow(Color color, Vec2 offset) { shadow_ = Shadow{color, offset}; }
    void setLineHeight(float height) { linePadding_ = height > 1 ? (height - 1) / 2 : 0; }

    // The value broken into lines within the maximum width, anchored at its bottom left. Never null.
    RefPtr<OSection> parse(const Json& value, StyleFlags flags = 0);
    // One element laid out afresh in place of an earlier layout of the same thing, such as a typed answer: what that
    // took, in `laidOut`, is given back first, and `laidOut` becomes what this one takes.
    Element parseAgain(const Json& value, StyleFlags flags, int& laidOut);
    // The answer inputs of the last `parse` in document order, valid while its section lives.
    const std::vector<OInput*>& inputs() const { return inputs_; }

    // One element, not broken into lines; null when it lacks a part that it cannot do without.
    Element parseObject(const Json& value, StyleFlags flags);
    Element parseText(std::string_view text, StyleFlags flags);
    // Null when the member is missing.
    Element parseMember(const Json& object, std::string_view name, StyleFlags flags);

    // What one rendering may lay out is budget::kQuestionLaidOut, in characters and elements together. Beyond it text
    // is cut and elements are left out, as they are beyond budget::kQuestionDepth.
    // From now on every rendering of this parser draws on one such allowance, shared with the parsers that
    // join it: the parts of one question (caption, answer, solution, explanations, typed answers), which the service
    // may each fill to the brim. A part laid out again keeps what it had, for it is kept and only its lines are broken
    // anew, or it comes through `parseAgain`. Without this each outermost call has an allowance of its own.
    void shareAllowance() { allowance_ = std::make_shared<int>(budget::kQuestionLaidOut); }
    void shareAllowance(const Parser& other) { allowance_ = other.allowance_; }
    // The front of the text that the rendering still has room for, which it then uses up.
    std::string_view allowText(std::string_view text);
    // Whether another element may be laid out. Lists stop when it is false, rather than fill up with empty elements.
    bool hasRoom() const { return room_ > 0; }

    // The codes of the keys, beyond digits, "+", "-" and ".", that it takes to type this solution.
    static std::string parseKeys(const Json& solution);

    RefPtr<Label> createLabel(const std::string& text, StyleFlags flags) const;

    static float getScale(StyleFlags flags);
    float getFontSize(StyleFlags flags) const { return getScale(flags) * fontSize_; }
    float getLineWidth(StyleFlags flags) const { return getFontSize(flags) * kStrokeRatio; }
    float getLinePadding(StyleFlags flags) const { return getFontSize(flags) * linePadding_; }
    Color color() const { return color_; }
    float maxWidth() const { return maxWidth_; }

private:
    struct Shadow {
        Color color;
        Vec2 offset;
    };

    static constexpr float kStrokeRatio = 0.04f;

    Element dispatch(const Json& value, StyleFlags flags);
    // Brackets one outermost rendering: what it may lay out, `givenBack` included, and what it left.
    void openRoom(int givenBack);
    int closeRoom();
    Element parseInput(const Json& element, StyleFlags flags);
    Element parseImage(const Json& value, StyleFlags flags);

    std::string font_;
    std::string symbolFont_;
    float fontSize_;
    Color color_;
    float maxWidth_;
    float linePadding_ = 0.2f;
    std::optional<Shadow> shadow_;

    std::vector<OInput*> inputs_;
    // Present only during `parse`: elements hold their parser, so it must not hold them for longer.
    std::optional<std::vector<Element>> floatingImages_;
    int depth_ = 0;
    // What the rendering in progress may still lay out. Each outermost call starts afresh, unless it is bracketed.
    int room_ = budget::kQuestionLaidOut;
    int roomAtOpening_ = 0;
    bool open_ = false;
    // What the shared allowance has left between renderings; null when it is not shared.
    std::shared_ptr<int> allowance_;
};

}  // namespace qm::object
