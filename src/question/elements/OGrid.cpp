/*
 * Centres cells in columns and rows sized by their largest cell. rows_ keeps the table order for
 * measuring, while the same cells are children of the node; compose() takes the widths from
 * columnWidths() and builds upwards from the last row.
 */
#include "question/elements/OGrid.h"

#include <ranges>

#include "question/Parser.h"

namespace qm::object {

Element OGrid::create(Rows rows, Parser* parser, StyleFlags flags) {
    if (rows.empty()) return nullptr;
    return makeRef<OGrid>(std::move(rows), parser, flags);
}

Element OGrid::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    Rows rows;
    for (const Json& row : value.elements()) {
        // A row that is no array voids the whole grid, whereas running out of room keeps what was
        // read so far.
        if (!row.isArray()) return nullptr;
        if (!parser->hasRoom()) break;
        auto& cells = rows.emplace_back();
        for (const Json& entry : row.elements()) {
            if (!parser->hasRoom()) break;
            const Element cell = parser->parseObject(entry, flags);
            // An empty element holds the place of a cell that yields nothing, or the cells after
            // it would move one column to the left.
            cells.push_back(cell ? cell : OObject::create(parser, flags));
        }
    }
    return create(std::move(rows), parser, flags);
}

OGrid::OGrid(Rows rows, Parser* parser, StyleFlags flags) : OObject(parser, flags, "grid"), rows_(std::move(rows)) {
    for (const Element& cell : rows_ | std::views::join) addChild(cell);
    OGrid::compose();
}

std::vector<float> OGrid::columnWidths() const {
    std::vector<float> widths;
    for (const auto& row : rows_) {
        // Grows to the longest row so far and never shrinks, so compose() can index the result
        // with the columns of any row.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], std::floor(row[column]->width()));
        }
    }
    return widths;
}

void OGrid::compose() {
    const float gap = kGridSpacing * fontSize();
    const std::vector<float> widths = columnWidths();
    // The gap under the last row comes first, then each row adds its height and the gap above it.
    // With gap 10, a last row of 40 and one of 30 over it give 10, 60 and 100.
    Size size{0, gap};
    for (const auto& row : rows_ | std::views::reverse) {
        float rowHeight = 0;
        for (const Element& cell : row) rowHeight = std::max(rowHeight, std::floor(cell->height()));
        float x = gap;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const Rect box{x, size.height, widths[column], rowHeight};
            row[column]->setPosition(box.center() - row[column]->center());
            x += widths[column] + gap;
        }
        size = {std::max(size.width, x), size.height + rowHeight + gap};
    }
    setExtent(size, size.height / 2);
}

}  // namespace qm::object
