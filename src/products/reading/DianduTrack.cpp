/*
 * Turns an area given in fractions of a page into a node placed over the page's picture, which can
 * be found by its tag and can show a border.
 */
#include "products/reading/DianduTrack.h"

#include <algorithm>

#include "base/JsonTools.h"
#include "base/Text.h"
#include "ui/screen/Pictures.h"

namespace qm {

namespace {

constexpr float kLeastHeight = 36;

}  // namespace

DianduTrack::DianduTrack(const Book::Area& area, const Node& picture) {
    const Rect page = picture.bounds();
    const auto [width, height] = page.size();
    const Vec2 middle = area.box.center();
    setAnchor(anchor::kCenter);
    setPosition(page.origin() + Vec2{width * middle.x, height * middle.y});
    // An area 0.05 high on a page of 600 gives 30 and is raised to 36; the centre anchor spreads
    // the extra evenly above and below.
    setSize({width * area.box.width, std::max(height * area.box.height, kLeastHeight)});
    setTag(tagOf(area.id));
    setName(format("track_%d", area.id));
}

int DianduTrack::tagOf(int trackId) {
    return clampToInt(trackId + 1000.0);
}

void DianduTrack::showTrackBorder() {
    if (children().empty()) putNineSlice("dian_area.png", width(), height()).named("border").centeredIn(this);
}

}  // namespace qm
