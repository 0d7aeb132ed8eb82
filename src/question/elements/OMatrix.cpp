/*
 * Builds a grid and wraps it in two bars of its height; placing them is left to the inherited
 * compose().
 */
#include "question/elements/OMatrix.h"

#include "question/Parser.h"
#include "question/elements/LineNode.h"
#include "question/elements/OGrid.h"

namespace qm::object {

Element OMatrix::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    const Element grid = OGrid::fromJson(value, parser, flags);
    if (!grid) return nullptr;
    // Called once per side, because a node can have only one parent.
    const auto bar = [&] {
        return LineNode::create(grid->height(), parser->getLineWidth(flags), parser->color(),
                                LineNode::Direction::Vertical);
    };
    return makeRef<OMatrix>(bar(), grid, bar(), parser, flags);
}

}  // namespace qm::object
