#pragma once

#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/scene/Node.h"
#include "question/StyleFlags.h"

namespace qm::object {

class LineNode;
class OObject;
class Parser;

using Element = RefPtr<OObject>;

// A rendered piece of a question: a node, anchored at its bottom left, that knows the line on which it aligns with
// its neighbours. A plain one is empty, or holds whatever it is given.
class OObject : public Node {
public:
    // What stays on a line and what goes on to the next. Either may be null.
    struct Pieces {
        Element head;
        Element tail;
    };

    static Element create(Parser* parser, StyleFlags flags);
    OObject(Parser* parser, StyleFlags flags, std::string name = "object");
    ~OObject() override;

    // Measured up from the bottom edge. It runs through the middle of plain text, where a fraction has its bar.
    float baseline() const { return baseline_; }
    float ascent() const { return height() - baseline_; }
    void setExtent(Size size, float baseline);
    // The element ends its line, whatever room is left.
    bool hasNewline() const { return hasNewline_; }
    StyleFlags flags() const { return flags_; }

    // Lays out the children and sets the size and the baseline.
    virtual void compose() {}
    // The content has changed size: composes this element and every element around it.
    virtual void onResize();
    virtual void limitSizeWidth(float width);

    // Appends the pieces between which a line may break: this element, unless it is only a run of others.
    virtual void collectPieces(std::vector<Element>& pieces) { pieces.emplace_back(this); }
    // Splits a piece for a line with `width` left. With `force` (the line is still empty) something must stay on it.
    virtual Pieces breakObject(float width, bool force);

    virtual std::string toString() const;

protected:
    Parser* parser() const { return parser_.get(); }
    float fontSize() const;

    // Adds the node as a child and returns it. Null stays null.
    template <class T>
    T* adopt(RefPtr<T> node) {
        addChild(node);
        return node;
    }
    // Adds a horizontal line in the colour and thickness of this element's strokes.
    LineNode* addRule(float length = 0);

    bool hasNewline_ = false;

private:
    RefPtr<Parser> parser_;
    StyleFlags flags_;
    float baseline_ = 0;
};

// A missing part takes no room.
inline float widthOf(const Node* part) {
    return part ? part->width() : 0;
}
inline float heightOf(const Node* part) {
    return part ? part->height() : 0;
}

}  // namespace qm::object
