/*
 * Shows one option of a choice as a button with wrapped content to its right. A change of state
 * replaces the button node, while a change of width rebuilds the content's lines and composes
 * again. The button must exist before the section is made, because its width is taken from the
 * room for the text.
 */
#include "question/inputs/ODisplayOption.h"

#include "base/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "question/Parser.h"

namespace qm::object {

RefPtr<ODisplayOption> ODisplayOption::create(Element content, std::string suffix, std::string tag, Parser* parser,
                                              StyleFlags flags) {
    return makeRef<ODisplayOption>(std::move(content), std::move(suffix), std::move(tag), parser, flags);
}

ODisplayOption::ODisplayOption(Element content, std::string suffix, std::string tag, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "option_" + tag), suffix_(std::move(suffix)), optionTag_(std::move(tag)) {
    showButton("normal", parser->optionStyle.normal);
    section_ = adopt(OSection::create(std::move(content), parser, flags, parser->maxWidth() - widthOf(button_)));
    ODisplayOption::compose();
}

void ODisplayOption::setSelected(bool selected) {
    // Setting the state it already has leaves the button alone, so a button shown after judging
    // stays. Judging does not change `selected_`.
    if (std::exchange(selected_, selected) == selected) return;
    const Parser::OptionStyle& style = parser()->optionStyle;
    showButton(selected ? "select" : "normal", selected ? style.select : style.normal);
}

void ODisplayOption::setSolution() {
    showButton("solution", parser()->optionStyle.solution);
}

void ODisplayOption::setAnswer() {
    showButton("answer", parser()->optionStyle.answer);
}

// A style may have a frame for each letter; otherwise the letter is written on its plain frame.
void ODisplayOption::showButton(const char* state, Color tagColor) {
    const std::string style(parser()->optionStyle.name);
    const std::string letter = lowered(optionTag_);

    // For the tag "A" the frame looked up first ends in "_a_normal.png", and the shared one ends
    // in "_normal.png".
    auto button = Sprite::tryFrameName(format("q_%s%s_%s_%s.png", style, suffix_, letter, state));
    if (!button) {
        button = Sprite::createWithFrameName(format("q_%s%s_%s.png", style, suffix_, state));
        put(Label::create(optionTag_, "Arial-BoldMT", 56))
            .with([&](Label& label) { label.setTextColor(tagColor); })
            .centeredIn(button);
    }
    if (button_) button_->removeFromParent();
    // `compose` keeps the button at the height of the baseline, so a replacement can be put there
    // without composing again.
    button_ = put(button).named(state).at(widthOf(button) / 2, baseline()).in(this);
}

void ODisplayOption::limitSizeWidth(float width) {
    section_->setMaxWidth(width - widthOf(button_));
    compose();
}

void ODisplayOption::compose() {
    const Size button{widthOf(button_), heightOf(button_)};
    const float firstLine = section_->getFirstBaseLine();
    // The button is centred on the first line. With a button 40 high and a section 30 high whose
    // first line is at 10, `below` and `above` are both 20 and the section is lifted by 10. With a
    // section 100 high and its first line at 70, they are 70 and 30, and the section stays at 0.
    const float below = std::max(firstLine, button.height / 2);
    const float above = std::max(section_->height() - firstLine, button.height / 2);
    section_->setPosition(button.width, below - firstLine);
    if (button_) button_->setPosition(button.width / 2, below);
    setExtent({button.width + section_->width(), below + above}, below);
}

}  // namespace qm::object
