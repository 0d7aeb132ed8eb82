#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

/// A field of square boxes, one character to a box, filled by the key codes that its owner passes in.
/// It never opens the system keyboard. Anchored at its centre.
class VcBoxInput : public Node {
public:
    static constexpr int kDeleteKey = 8;

    /// With `perRow` below 1 the boxes form one row.
    static RefPtr<VcBoxInput> create(int count, int perRow, float spacing);
    virtual bool init(int count, int perRow, float spacing) { return init(count, perRow, Vec2{spacing, 0}); }
    virtual bool init(int count, int perRow, Vec2 spacing);

    /// Deletes the last character, or appends one while there is room.
    void keyPress(int key);

    std::string val() const { return value_; }
    /// A text that is too long is kept whole and shown in part.
    void setVal(std::string text);
    void reset() { setVal({}); }
    bool isComplete() const { return std::ssize(value_) >= count_; }
    bool isEmpty() const { return value_.empty(); }

    /// Shows a dot for each character.
    void setPassword(bool on);
    /// Takes effect at the next change.
    void setFontScale(float scale) { fontScale_ = scale; }

    /// Show and hide the highlight on the next box to fill.
    void focus();
    void blur();

private:
    Node* box(int index) const;
    void redraw();

    std::string value_;
    int count_ = 0;
    float fontScale_ = 1;
    bool password_ = false;
};

}  // namespace qm
