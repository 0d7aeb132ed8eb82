/*
 * Lays out a ruled table from JSON rows. Construction fills `grid_`, where a spanning cell marks
 * the positions it covers, and then composes. Composing measures the tracks, narrows the wide
 * columns if the total exceeds the parser's width, measures again, then places the elements and
 * draws the lines. `grid_` and `columnCount_` must be complete before measuring, and the extent
 * must be set before placing, because placing counts down from the table's height.
 */
#include "question/elements/OTable.h"

#include <numeric>
#include <span>

#include "base/Text.h"
#include "engine/scene/Put.h"
#include "question/Parser.h"
#include "question/elements/OGrid.h"

namespace qm::object {

namespace {

// Spans are the service's word, and must not size the grid at will. What lies beyond is left out.
using budget::kTableColumns, budget::kTableRowspan;

// Each round can move more columns to the narrow side, which raises the share of the others. The
// bound ends the search even if the share has not settled.
constexpr int kNarrowingRounds = 5;

// The count may come as a number or as text. Anything below 1 becomes 1 and anything above the
// limit becomes the limit: with a limit of 10, 0 gives 1 and 50 gives 10.
std::size_t readSpan(const Json& span, std::size_t limit) {
    const int count = span.isString() ? toInt(span.view()) : span.asInt();
    return std::min(static_cast<std::size_t>(std::max(count, 1)), limit);
}

float sum(std::span<const float> lengths) {
    return std::accumulate(lengths.begin(), lengths.end(), 0.f);
}

// Shares a length out evenly, as the least that each track needs.
void widen(std::span<float> tracks, float length) {
    // Tracks only grow, so the order of the cells does not matter. A length of 90 over tracks of
    // 20, 50 and 10 gives 30, 50 and 30.
    for (float& track : tracks) track = std::max(track, length / static_cast<float>(tracks.size()));
}

}  // namespace

Element OTable::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    if (!value.isArray()) return nullptr;
    return makeRef<OTable>(value, parser, flags);
}

OTable::OTable(const Json& rows, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "table"),
      grid_(rows.elements().size()),
      ruling_(put(Node::create()).named("ruling").in(this)) {
    for (std::size_t row = 0; row < rows.elements().size(); ++row) {
        for (const Json& entry : rows[row].elements()) addCell(row, entry);
    }
    OTable::compose();
}

// A cell takes the first free position of its row, or a new one at the end. If the first cell of
// row 0 has a rowspan of 2, the first entry of row 1 lands in column 1.
void OTable::addCell(std::size_t row, const Json& entry) {
    const auto column =
        static_cast<std::size_t>(std::ranges::find(grid_[row], false, &TableCell::occupied) - grid_[row].begin());
    if (column >= kTableColumns || !parser()->hasRoom()) return;
    const std::size_t colspan = readSpan(entry["colspan"], kTableColumns - column);
    const std::size_t rowspan = readSpan(entry["rowspan"], kTableRowspan);

    // A rowspan may reach below the last JSON row, so the grid can gain rows here. The resize
    // comes before the span is taken, since it can move the rows in memory.
    grid_.resize(std::max(grid_.size(), row + rowspan));
    for (auto& covered : std::span(grid_).subspan(row, rowspan)) {
        covered.resize(std::max(covered.size(), column + colspan));
        for (TableCell& cell : std::span(covered).subspan(column, colspan)) cell.occupied = true;
    }
    columnCount_ = std::max(columnCount_, column + colspan);

    // Content that parses to nothing is replaced by an empty element, because positions without an
    // element are skipped and would get no lines.
    const Element content = parser()->parseObject(entry["value"], flags());
    grid_[row][column] = {true, colspan, rowspan, adopt(content ? content : OObject::create(parser(), flags()))};
}

float OTable::gap() const {
    return kGridSpacing * fontSize();
}

// Gives row heights as well as column widths. Each element adds one gap in each direction, however
// many tracks it spans, and that gap is part of the track sizes.
OTable::Measures OTable::calTableWidth() const {
    Measures measures{std::vector<float>(grid_.size()), std::vector<float>(columnCount_), {}};
    for (std::size_t row = 0; row < grid_.size(); ++row) {
        for (std::size_t column = 0; column < grid_[row].size(); ++column) {
            const TableCell& cell = grid_[row][column];
            if (!cell.element) continue;
            widen(std::span(measures.columnWidths).subspan(column, cell.colspan), gap() + cell.element->width());
            widen(std::span(measures.rowHeights).subspan(row, cell.rowspan), gap() + cell.element->height());
        }
    }
    measures.total = {sum(measures.columnWidths), sum(measures.rowHeights)};
    return measures;
}

void OTable::compose() {
    Measures measures = calTableWidth();
    if (measures.total.width > parser()->maxWidth()) {
        narrowColumns(measures.columnWidths);
        // Wrapping makes columns narrower and rows taller, so both directions are measured afresh.
        measures = calTableWidth();
    }
    setExtent(measures.total, measures.total.height / 2);

    // Composing can run again, and the old lines would otherwise pile up. They have a node of
    // their own, so clearing them leaves the cells alone.
    ruling_->removeAllChildren();
    placeCells(measures);
    // Each cell draws only its bottom and left edges, so the table's top and right edges are added
    // here.
    rule({0, height()}, width(), LineNode::Direction::Horizontal);
    rule({width(), 0}, height(), LineNode::Direction::Vertical);
}

// An equal share, for each wide column, of what the narrow ones leave.
float OTable::narrowedColumnWidth(const std::vector<float>& widths) const {
    const float available = parser()->maxWidth() - gap() * static_cast<float>(widths.size());
    float target = available / static_cast<float>(widths.size());
    // With 300 available and widths of 40, 200 and 260, the first target is 100. Column one is
    // narrow and leaves 260 for two, so the target becomes 130, and the next round changes
    // nothing.
    for (int round = 0; round < kNarrowingRounds; ++round) {
        float remaining = available;
        float wideColumns = 0;
        for (const float width : widths) {
            if (width < target) {
                remaining -= width;
            } else {
                ++wideColumns;
            }
        }
        if (wideColumns == 0 || remaining / wideColumns == target) break;
        target = remaining / wideColumns;
    }
    // The floor of one font size keeps the target positive when the gaps use up the available
    // width.
    return std::max(target, fontSize());
}

void OTable::narrowColumns(const std::vector<float>& widths) {
    const float target = narrowedColumnWidth(widths);
    for (auto& row : grid_) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            OObject*& element = row[column].element;
            if (!element || widths[column] < target || gap() + element->width() <= target) continue;
            if (auto* wrapped = dynamic_cast<OSection*>(element)) {
                wrapped->limitSizeWidth(target);
            } else {
                // This reference keeps the element alive between leaving the table and entering
                // its section. The new section then takes its place in the grid through `element`.
                const Element content(element);
                content->detach();
                element = adopt(OSection::create(content, parser(), flags(), target));
            }
        }
    }
}

void OTable::placeCells(const Measures& measures) {
    float top = height();
    // Heights are measured upwards, so the first row starts at the full height and `top` moves
    // down. Both steps sit in the loop headers, so a covered position still advances `left`.
    for (std::size_t row = 0; row < grid_.size(); top -= measures.rowHeights[row++]) {
        float left = 0;
        for (std::size_t column = 0; column < grid_[row].size(); left += measures.columnWidths[column++]) {
            const TableCell& cell = grid_[row][column];
            if (!cell.element) continue;
            const Size size{sum(std::span(measures.columnWidths).subspan(column, cell.colspan)),
                            sum(std::span(measures.rowHeights).subspan(row, cell.rowspan))};
            const Rect box{{left, top - size.height}, size};
            cell.element->setPosition(box.center() - cell.element->center());
            rule(box.origin(), box.width, LineNode::Direction::Horizontal);
            rule(box.origin(), box.height, LineNode::Direction::Vertical);
        }
    }
}

void OTable::rule(Vec2 start, float length, LineNode::Direction direction) {
    put(LineNode::create(length, parser()->getLineWidth(flags()), parser()->color(), direction)).at(start).in(ruling_);
}

}  // namespace qm::object
