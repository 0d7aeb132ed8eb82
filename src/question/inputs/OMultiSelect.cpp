/*
 * Turns a tap into a toggle of one option and reports the change, while layout and touch handling
 * come from OSelect.
 */
#include "question/inputs/OMultiSelect.h"

namespace qm::object {

RefPtr<OInput> OMultiSelect::fromJson(const Json& element, Parser* parser, StyleFlags flags) {
    if (!element["options"].isArray()) return nullptr;
    return makeRef<OMultiSelect>(parseOptions(element, "_multi", parser, flags), parser, flags, Kind::MultipleChoice);
}

void OMultiSelect::onSelect(ODisplayOption& option) {
    option.isSelect() ? option.unselect() : option.select();
    raise(listener.changed);
}

Json OMultiSelect::val() const {
    Json tags = Json::array();
    for (const auto& option : options()) {
        if (option->isSelect()) tags.PushBack(option->optionTag());
    }
    return tags;
}

void OMultiSelect::setAnswer(const Json& value) {
    // Options that the value does not name are cleared, so it replaces the choice; the change is
    // reported once, at the end.
    for (const auto& option : options()) isNamedBy(*option, value) ? option->select() : option->unselect();
    raise(listener.changed);
}

Json OMultiSelect::display(const Json& value) const {
    if (!value.isArray()) return value;
    Json parts = Json::array({"("});
    for (const Json& tag : value.elements()) {
        // The size is 1 while only the bracket is there, so "A" and "C" are shown as (A,  C).
        if (parts.size() > 1) parts.PushBack(",  ");
        parts.PushBack(tag);
    }
    parts.PushBack(")");
    return parts;
}

}  // namespace qm::object
