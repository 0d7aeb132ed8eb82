#pragma once

#include "question/elements/LineNode.h"
#include "question/elements/OObject.h"

namespace qm::object {

// One position of a table. A position that a span only covers is occupied and has no element.
struct TableCell {
    bool occupied = false;
    std::size_t colspan = 1;
    std::size_t rowspan = 1;
    OObject* element = nullptr;
};

// A ruled table whose cells may span columns and rows. When it is too wide, the text of its widest columns wraps.
class OTable : public OObject {
public:
    struct Measures {
        std::vector<float> rowHeights;
        std::vector<float> columnWidths;
        Size total;
    };

    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OTable(const Json& rows, Parser* parser, StyleFlags flags);

    Measures calTableWidth() const;
    void compose() override;

private:
    void addCell(std::size_t row, const Json& entry);
    float gap() const;
    float narrowedColumnWidth(const std::vector<float>& widths) const;
    void narrowColumns(const std::vector<float>& widths);
    void placeCells(const Measures& measures);
    void rule(Vec2 start, float length, LineNode::Direction direction);

    std::vector<std::vector<TableCell>> grid_;
    std::size_t columnCount_ = 0;
    Node* ruling_;
};

}  // namespace qm::object
