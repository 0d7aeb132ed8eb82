/*
 * Builds a filled rectangle with rounded corners as a single polygon, whose straight edges arise
 * where the end of one corner's arc joins the start of the next.
 */
#include "hosts/desktop/overlay/HostLook.h"

#include <array>
#include <numbers>

#include "engine/render/DrawNode.h"

namespace qm {

RefPtr<Node> roundedPlate(Size size, float radius, Color color) {
    constexpr int kStepsPerCorner = 10;
    const float right = size.width - radius;
    const float top = size.height - radius;
    // In the order of the quarter turns below, starting at the top right. The radius may be at
    // most half the shorter side, or the centers change places.
    const std::array<Vec2, 4> centers{{{right, top}, {radius, top}, {radius, radius}, {right, radius}}};

    std::vector<Vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kStepsPerCorner; ++step) {
            // Corner 1 at step 5 gives 1.5 quarter turns, or 135 degrees, the middle of the top
            // left arc.
            const double angle = (corner + static_cast<double>(step) / kStepsPerCorner) * std::numbers::pi / 2;
            outline.push_back(centers[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    auto plate = DrawNode::create();
    plate->setSize(size);
    plate->setAnchor(anchor::kCenter);
    plate->drawSolidPolygon(outline, color);
    return plate;
}

}  // namespace qm
