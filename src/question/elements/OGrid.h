#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// The room around the cells of grids and tables, in font sizes.
inline constexpr float kGridSpacing = 0.5f;

// Rows of cells without lines, each centred in its column. The rows may differ in length.
class OGrid : public OObject {
public:
    using Rows = std::vector<std::vector<Element>>;

    // Null without rows.
    static Element create(Rows rows, Parser* parser, StyleFlags flags);
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OGrid(Rows rows, Parser* parser, StyleFlags flags);

    void compose() override;

private:
    std::vector<float> columnWidths() const;

    Rows rows_;
};

}  // namespace qm::object
