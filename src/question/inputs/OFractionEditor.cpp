/*
 * Builds a fraction from typed boxes and makes them act as one input. Each box reports its keys
 * with its index in boxes_, and onDelete and onConfirm use that index to move the focus or to tell
 * the question that the pupil is done or wants to go back. A change of content travels outward,
 * from the box's holder to the fraction to the blank.
 */
#include "question/inputs/OFractionEditor.h"

#include <algorithm>

#include "engine/scene/Put.h"
#include "question/elements/OFraction.h"

namespace qm::object {

RefPtr<OInput> OFractionEditor::fromJson(const Json& element, Parser* parser, StyleFlags flags) {
    return makeRef<OFractionEditor>(element["value"].has("integer"), parser, flags);
}

OFractionEditor::OFractionEditor(bool mixed, Parser* parser, StyleFlags flags)
    : OFill(Kind::FractionBox, parser, flags, "fraction") {
    // The order of these calls is the typing order in boxes_, which onDelete, onConfirm and
    // boxesInValueOrder rely on.
    const Element integer = mixed ? addBox("integer") : nullptr;
    const Element numerator = addBox("numerator");
    const Element denominator = addBox("denominator");
    fraction_ = OFraction::create(integer, numerator, denominator, parser, flags);
    setContent(fraction_);
}

// Returns the holder that stands for the box in the fraction.
Element OFractionEditor::addBox(const char* name) {
    Element holder = OObject::create(parser(), flags());
    auto* box = put(RichTextinput::create(parser(), flags())).anchored(anchor::kBottomLeft).named(name).in(holder);
    const auto fitHolder = [box, holder = holder.get()] { holder->setExtent(box->size(), box->height() / 2); };
    fitHolder();

    box->addContentChangeListener([this, fitHolder] {
        // Each step reads the size that the one before has set, so the order matters.
        fitHolder();
        fraction_->compose();
        onContentChanged();
    });
    // The size is read before push_back, so it is this box's index.
    box->addKeyPressListener([this, number = boxes_.size()](KeyCode code) {
        const Element self(this);
        if (code == kKeyEnter) onConfirm(number);
        return code != kKeyDelete || onDelete(number);
    });
    boxes_.push_back(box);
    return holder;
}

std::vector<RichTextinput*> OFractionEditor::boxesInValueOrder() const {
    std::vector<RichTextinput*> boxes = boxes_;
    // [integer, numerator, denominator] becomes [numerator, denominator, integer]; with two boxes
    // nothing moves.
    std::ranges::rotate(boxes, boxes.end() - 2);
    return boxes;
}

Json OFractionEditor::val() const {
    Json value = Json::array();
    for (const RichTextinput* box : boxesInValueOrder()) value.PushBack(box->getValue());
    return value;
}

void OFractionEditor::setAnswer(const Json& value) {
    const auto boxes = boxesInValueOrder();
    for (std::size_t i = 0; i < std::min(boxes.size(), value.elements().size()); ++i) boxes[i]->restore(value[i]);
}

void OFractionEditor::setSolution(const Json& item) {
    for (RichTextinput* box : boxes_) box->setSolution(item);
}

Json OFractionEditor::display(const Json& value) const {
    if (!value.isArray()) return value;
    Json parts = Json::object();
    if (value.size() >= 2) parts = {{"numerator", value[0]}, {"denominator", value[1]}};
    if (value.size() >= 3) parts.SetMember("integer", value[2]);
    return {{"type", "fraction"}, {"value", parts}};
}

bool OFractionEditor::isEmpty() const {
    // One empty box is enough, so a half-filled fraction counts as empty.
    return std::ranges::any_of(boxes_, &RichTextinput::isEmpty);
}

bool OFractionEditor::isFocus() const {
    return std::ranges::any_of(boxes_, &RichTextinput::isFocus);
}

void OFractionEditor::focus() {
    // OFill::focus would refuse by itself, but the box below would still take the keyboard.
    if (isLocked()) return;
    blur();
    OFill::focus();
    const auto empty = std::ranges::find_if(boxes_, &RichTextinput::isEmpty);
    (empty != boxes_.end() ? *empty : boxes_.back())->focus();
}

void OFractionEditor::blur() {
    for (RichTextinput* box : boxes_) box->blur();
    OFill::blur();
}

void OFractionEditor::moveFocus(std::size_t from, std::size_t to) {
    boxes_[from]->blur();
    boxes_[to]->focus();
}

// Deleting runs on from box to box, but never into another input.
bool OFractionEditor::onDelete(std::size_t box) {
    if (!boxes_[box]->isEmpty()) return true;
    if (box > 0) moveFocus(box, box - 1);
    // True lets the keyboard go on with the key. Keyboard looks up its target again after asking,
    // so the deletion can go to the box that has just taken the focus.
    if (!std::ranges::all_of(boxes_, &RichTextinput::isEmpty)) return true;
    raise(listener.previous);
    return false;
}

void OFractionEditor::onConfirm(std::size_t box) {
    // Starts with the confirmed box itself and wraps round: with three boxes, Enter in box 1 tries
    // 1, 2 and 0.
    for (std::size_t step = 0; step < boxes_.size(); ++step) {
        const std::size_t next = (box + step) % boxes_.size();
        if (boxes_[next]->isEmpty()) return moveFocus(box, next);
    }
    raise(listener.done);
}

}  // namespace qm::object
