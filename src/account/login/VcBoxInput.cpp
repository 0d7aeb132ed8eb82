/*
 * Shows typed characters in rows of boxes, masked if asked, with a cursor on the next empty box.
 * Each change of value or mask goes through redraw, which fills the boxes from value_ again and
 * then places the cursor.
 */
#include "account/login/VcBoxInput.h"

#include "ui/screen/Pictures.h"
#include "ui/screen/Texts.h"

namespace qm {

RefPtr<VcBoxInput> VcBoxInput::create(int count, int perRow, float spacing) {
    auto input = makeRef<VcBoxInput>();
    return input->init(count, perRow, spacing) ? input : nullptr;
}

// A perRow below 1 puts all boxes in one row. With 11 boxes, 4 to a row, rows is 14 / 4 = 3, and
// box 5 sits in column 1 of row 1, both counted from 0.
bool VcBoxInput::init(int count, int perRow, Vec2 spacing) {
    count_ = count;
    if (perRow < 1) perRow = count;
    setAnchor(anchor::kCenter);
    for (int i = 0; i < count; ++i) {
        auto* cell = putSprite("vc_number_bg.png").named(format("number_%d", i)).in(this);
        if (!cell) continue;
        const auto rows = static_cast<float>((count + perRow - 1) / perRow);
        const auto column = static_cast<float>(i % perRow);
        const auto row = static_cast<float>(i / perRow);
        const Size pitch{cell->width() + spacing.x, cell->height() + spacing.y};
        // The size is set before the position, since y is counted down from height().
        setSize({(column + 1) * pitch.width, rows * pitch.height - spacing.y});
        cell->setPosition((column + 0.5f) * pitch.width, height() - row * pitch.height - cell->height() / 2);
    }
    putSprite("vc_number_green.png").named("cursor").hidden().in(this);
    return true;
}

// A complete value takes no more characters, and deleting from an empty one changes nothing.
void VcBoxInput::keyPress(int key) {
    if (key == kDeleteKey) {
        if (!isEmpty()) value_.pop_back();
    } else if (!isComplete()) {
        value_ += static_cast<char>(key);
    }
    redraw();
}

void VcBoxInput::setVal(std::string text) {
    value_ = std::move(text);
    redraw();
}

void VcBoxInput::setPassword(bool on) {
    password_ = on;
    redraw();
}

void VcBoxInput::focus() {
    Node* cursor = child("cursor");
    if (!cursor) return;
    // With 3 characters typed the cursor goes to number_3, the fourth box. A full value finds no
    // such box, which hides the cursor.
    const Node* next = box(static_cast<int>(value_.size()));
    cursor->setVisible(next != nullptr);
    if (next) cursor->setPosition(next->position());
}

void VcBoxInput::blur() {
    if (Node* cursor = child("cursor")) cursor->setVisible(false);
}

Node* VcBoxInput::box(int index) const {
    return child(format("number_%d", index));
}

void VcBoxInput::redraw() {
    for (int i = 0; i < count_; ++i) {
        Node* cell = box(i);
        if (!cell) continue;
        // Emptied before the length check, so that a deleted character disappears.
        cell->removeAllChildren();
        if (i >= std::ssize(value_)) continue;
        const std::string shown = password_ ? "." : value_.substr(static_cast<std::size_t>(i), 1);
        putBitmapDigits("vc_num", shown).scaled(fontScale_).centeredIn(cell);
    }
    // This shows the cursor again even after blur, if a box is free.
    focus();
}

}  // namespace qm
