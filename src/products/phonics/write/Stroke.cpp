/*
 * Turns one stroke of a letter's data into an ordered list of marks, each with a place in the
 * letter's box, a rotation and a turn to fade in. The data comes in two layouts with a reader for
 * each: a "path" lists its arrows among its points, while "traces" holds points alone and has its
 * arrows worked out from them. Both readers share the conversion of positions and the angle of the
 * arrows.
 */
#include "products/phonics/write/Stroke.h"

#include <numbers>
#include <optional>

namespace qm {
namespace {

constexpr int kArrowType = 2;

// The data counts in fractions of the box, from its top left.
Vec2 boxPosition(const Json& item) {
    // The clamp keeps a mark within ten boxes of the corner. The y axis is turned over, so a y of
    // 0.25 from the top becomes 830 * 0.75 = 622.5 from the bottom.
    const auto fraction = [](const Json& value) { return std::clamp(value.asDouble(), -10.0, 10.0); };
    return {kLetterBox.width * fraction(item["x"]), kLetterBox.height * (1 - fraction(item["y"]))};
}

// Whole degrees with the sign of the mathematical angle turned: (1, 2) lies at 63.4 degrees and
// gives -63, straight up gives -90. Two equal points make a zero direction, which counts as
// downward, 90.
float arrowRotation(Vec2 direction) {
    if (direction.x == 0) return direction.y > 0 ? -90 : 90;
    return static_cast<float>(-std::trunc(std::atan2(double{direction.y}, direction.x) * 180 / std::numbers::pi));
}

std::vector<StrokeMark> marksOfPath(const Json& path) {
    std::vector<StrokeMark> marks;
    std::optional<Vec2> lastPoint;
    int points = 0;
    for (const Json& item : path.elements()) {
        const Vec2 position = boxPosition(item);
        if (item["type"].asInt() == kArrowType) {
            marks.push_back({.position = position, .isArrow = true, .rank = static_cast<int>(marks.size())});
            continue;
        }
        // An arrow gets its rotation when the point after it is read. It aims from the last point
        // before it, or from its own place when the path starts with an arrow; with no point after
        // it, it stays at 0.
        if (!marks.empty() && marks.back().isArrow)
            marks.back().rotation = arrowRotation(position - lastPoint.value_or(marks.back().position));
        marks.push_back({.position = position, .rank = points++});
        lastPoint = position;
    }
    return marks;
}

// After the first point, the arrows between the points are the checkpoints.
std::vector<StrokeMark> marksOfTraces(const Json& traces) {
    std::vector<StrokeMark> marks;
    for (int k = 0; k < static_cast<int>(traces.elements().size()); ++k) {
        const Vec2 position = boxPosition(traces[k]);
        if (k > 0) {
            // The last mark is still the previous point here, because each round ends with its
            // point. Three traces give point, arrow, point, arrow, point with ranks 0, 1, 1, 2, 2,
            // so an arrow fades in together with the point it leads to.
            const Vec2 previous = marks.back().position;
            marks.push_back({.position = (previous + position) / 2,
                             .isArrow = true,
                             .rotation = arrowRotation(position - previous),
                             .rank = k});
        }
        marks.push_back({.position = position, .isCheckpoint = k == 0, .rank = k});
    }
    return marks;
}

}  // namespace

std::vector<StrokeMark> marksOfStroke(const Json& stroke) {
    return stroke.has("path") ? marksOfPath(stroke["path"]) : marksOfTraces(stroke["traces"]);
}

}  // namespace qm
