/*
 * Stacks options and follows a touch across them until one is picked. The option to pick is kept
 * in pressed_, and on release it goes to onSelect, which a subclass can override to toggle instead
 * of choose. Answers and solutions are matched through isNamedBy, so a subclass can name its
 * options differently. The selected state lives in the options themselves, and val and isEmpty
 * read it from there.
 */
#include "question/inputs/OSelect.h"

#include <algorithm>
#include <ranges>

#include "question/Parser.h"

namespace qm::object {

RefPtr<OInput> OSelect::fromJson(const Json& element, Parser* parser, StyleFlags flags) {
    if (!element["options"].isArray()) return nullptr;
    return makeRef<OSelect>(parseOptions(element, "", parser, flags), parser, flags);
}

OSelect::Options OSelect::parseOptions(const Json& element, const char* styleSuffix, Parser* parser, StyleFlags flags) {
    Options options;
    for (const Json& entry : element["options"].elements()) {
        if (!parser->hasRoom()) break;
        if (!entry["tag"].isString()) continue;
        if (const Element content = parser->parseMember(entry, "option", flags)) {
            options.push_back(ODisplayOption::create(
                content, styleSuffix, std::string(parser->allowText(entry["tag"].view())), parser, flags));
        }
    }
    return options;
}

OSelect::OSelect(Options options, Parser* parser, StyleFlags flags, Kind kind)
    : OInput(kind, parser, flags, "select"), options_(std::move(options)) {
    for (const auto& option : options_) addChild(option);
    OSelect::compose();
    listenToTouches();
}

void OSelect::compose() {
    Size size;
    // Works upwards from the last option, so that the first ends on top: heights 30 and 40 put the
    // second at 0 and the first at 40, and make 70 in all.
    for (const auto& option : options_ | std::views::reverse) {
        option->setPosition(0, size.height);
        size = {std::max(size.width, option->width()), size.height + option->height()};
    }
    setExtent(size, size.height / 2);
}

void OSelect::limitSizeWidth(float width) {
    for (const auto& option : options_) option->limitSizeWidth(width);
    compose();
}

void OSelect::listenToTouches() {
    TouchListener* touches = addTouchListener();
    touches->onBegan = [this](Touch& touch) {
        pressed_ = acceptsTouch(touch) ? optionAt(touch.location) : nullptr;
        return pressed_ != nullptr;
    };
    touches->onMoved = [this](Touch& touch) {
        ODisplayOption* under = optionAt(touch.location);
        // The press follows the finger and ends where there is no option. In a single choice,
        // sliding onto the chosen option leaves the press where it was: with A chosen, going from
        // B to A still picks B on release.
        if (!under || kind() != Kind::Choice || !under->isSelect()) pressed_ = under;
    };
    touches->onEnded = [this](Touch&) {
        // onSelect can raise two notifications, and the first may let go of the input.
        const Element self(this);
        // The input may have been locked since the touch began.
        if (ODisplayOption* option = std::exchange(pressed_, nullptr); option && !isLocked()) onSelect(*option);
    };
    touches->onCancelled = [this](Touch&) { pressed_ = nullptr; };
}

ODisplayOption* OSelect::optionAt(Vec2 worldPoint) const {
    for (const auto& option : options_ | std::views::reverse) {
        if (option->isVisible() && option->containsWorldPoint(worldPoint)) return option;
    }
    return nullptr;
}

void OSelect::onSelect(ODisplayOption& option) {
    for (const auto& other : options_) other->unselect();
    option.select();
    raise(listener.changed);
    raise(listener.done);
}

const ODisplayOption* OSelect::chosen() const {
    const auto found = std::ranges::find_if(options_, [](const auto& option) { return option->isSelect(); });
    return found == options_.end() ? nullptr : found->get();
}

std::vector<std::string> OSelect::getOptions() const {
    std::vector<std::string> tags;
    for (const auto& option : options_) tags.push_back(option->optionTag());
    return tags;
}

Json OSelect::val() const {
    return isEmpty() ? "" : valueOf(*chosen());
}

// The value is one tag or a list of them.
bool OSelect::isNamedBy(const ODisplayOption& option, const Json& value) const {
    const Json own = valueOf(option);
    return value == own || std::ranges::count(value.elements(), own) > 0;
}

void OSelect::setAnswer(const Json& value) {
    // Searches from the end and stops at the first match, so a list of "A" and "C" chooses C.
    for (const auto& option : options_ | std::views::reverse) {
        if (isNamedBy(*option, value)) return onSelect(*option);
    }
}

void OSelect::setAnswerResult(const Json& answer, const Json& item) {
    for (const auto& option : options_) {
        // The solution is tested first, so an option that is both right and answered is shown as
        // the solution.
        if (isNamedBy(*option, item["value"])) {
            option->setSolution();
        } else if (isNamedBy(*option, answer)) {
            option->setAnswer();
        }
    }
}

}  // namespace qm::object
