/*
 * Sets up to three parts side by side, each centred on the tallest, and takes its baseline from
 * the middle one.
 */
#include "question/elements/OGridWrapper.h"

namespace qm::object {

OGridWrapper::OGridWrapper(RefPtr<Node> left, Element middle, RefPtr<Node> right, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "wrapper"), left_(adopt(left)), middle_(adopt(middle)), right_(adopt(right)) {
    OGridWrapper::compose();
}

void OGridWrapper::compose() {
    const float tallest = std::max({heightOf(left_), heightOf(middle_), heightOf(right_)});
    float x = 0;
    for (Node* part : std::initializer_list<Node*>{left_, middle_, right_}) {
        if (!part) continue;
        part->setPosition(x, (tallest - part->height()) / 2);
        x += part->width();
    }
    // The loop must have placed the middle part by now: 40 high with baseline 20, beside a part of
    // 60, it sits at 10 and gives 30.
    setExtent({x, tallest}, middle_ ? middle_->y() + middle_->baseline() : tallest / 2);
}

}  // namespace qm::object
