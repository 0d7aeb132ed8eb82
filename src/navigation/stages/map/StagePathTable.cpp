/*
 * Turns a stage's number into its place on a winding path, the dots that lead there, and the
 * section bands below. One section's layout is tabulated and repeats to the right, so a place
 * splits into a row of the table and a section offset. Points are relative to the path's own
 * middle line; StageMapView shifts them to the screen. Nothing is stored between calls.
 */
#include "navigation/stages/map/StagePathTable.h"

#include <algorithm>
#include <array>

namespace qm::StagePathTable {
namespace {

// Bounds the width of a map, and with it the number of ground tiles.
constexpr int kLastPlace = 100 * kStagesPerSection;

struct Slot {
    Vec2 center;
    int dots;
    Vec2 firstDot;
    Vec2 lastDot;
};
using Slots = std::array<Slot, kStagesPerSection>;

constexpr Slots kMainSlots{{
    {{274, 98}, 14, {15, 142}, {276, 98}},
    {{573, -75}, 16, {289, 83}, {553, -68}},
    {{911, -144}, 17, {590, -85}, {903, -139}},
    {{1227, 5}, 17, {923, -135}, {1215, 4}},
    {{1571, 124}, 17, {1247, 28}, {1551, 132}},
    {{1912, 33}, 16, {1592, 125}, {1888, 45}},
    {{2231, 16}, 15, {1928, 34}, {2210, 18}},
    {{2579, 104}, 17, {2249, 28}, {2568, 100}},
    {{2872, -32}, 14, {2609, 96}, {2847, -21}},
    {{3212, -173}, 18, {2881, -44}, {3197, -163}},
    {{3534, 11}, 17, {3235, -155}, {3514, 10}},
    {{3839, 134}, 15, {3550, 31}, {3819, 132}},
}};

// Each trail joins a branch stage to the main stage of the same place, in either direction: the
// first row starts at the branch, the second at the main stage.
constexpr Slots kBranchSlots{{
    {{495, 195}, 11, {474, 198}, {307, 98}},
    {{368, -213}, 11, {547, -79}, {378, -195}},
    {{1160, -331}, 15, {919, -147}, {1147, -308}},
    {{980, 153}, 14, {983, 157}, {1203, 14}},
    {{1449, -198}, 18, {1558, 124}, {1438, -173}},
    {{1730, -238}, 17, {1906, 33}, {1729, -214}},
    {{2418, -242}, 17, {2245, 10}, {2416, -226}},
    {{2649, -215}, 19, {2591, 98}, {2658, -202}},
    {{3082, 114}, 13, {3077, 96}, {2909, -33}},
    {{3008, -347}, 14, {3202, -172}, {3004, -333}},
    {{3313, 161}, 13, {3335, 163}, {3528, 17}},
    {{3765, -196}, 18, {3823, 126}, {3746, -174}},
}};

const Slot& slotOf(const Json& stage) {
    const Slots& slots = stage["branch"].asInt() != 0 ? kBranchSlots : kMainSlots;
    // Places count from 1 and placeOf clamps them, so the index cannot be negative. With twelve
    // rows, place 14 takes the second row, one section further right.
    return slots[static_cast<std::size_t>((placeOf(stage) - 1) % kStagesPerSection)];
}

Vec2 sectionOrigin(const Json& stage) {
    const int section = (placeOf(stage) - 1) / kStagesPerSection;
    return {kSectionWidth * static_cast<float>(section), 0};
}

}  // namespace

int placeOf(const Json& stage) {
    return std::clamp(stage["no"].asInt(), 1, kLastPlace);
}

Vec2 centerOf(const Json& stage) {
    return sectionOrigin(stage) + slotOf(stage).center;
}

std::vector<Vec2> trailTo(const Json& stage) {
    if (placeOf(stage) == 1 && stage["branch"].asInt() <= 0) return {};

    const Slot& slot = slotOf(stage);
    const Vec2 start = sectionOrigin(stage) + slot.firstDot;
    const Vec2 span = slot.lastDot - slot.firstDot;
    std::vector<Vec2> dots;
    // The second main row has 16 dots from (289, 83) to (553, -68). Dot 5 is a third of the way
    // along, where eased is about 0.26, so it lands near (377, 44). Every row has more than one
    // dot, so the division holds.
    for (int dot = 0; dot < slot.dots; ++dot) {
        const float along = static_cast<float>(dot) / static_cast<float>(slot.dots - 1);
        // The trail runs flatter at both ends than in its middle, which makes it wind.
        const float eased = along * along * (3 - 2 * along);
        dots.push_back(start + Vec2{span.x * along, span.y * eased});
    }
    return dots;
}

// Half the width of a stage's name plate, and a gap that shows that the plate is not a part of the band.
constexpr float kStageHalfWidth = 175;

// Cuts bands back from the name plate of a stage at x, on the side where the stage stands. A band
// from 100 to 1000 ends at 725 for x = 900, and starts at 375 for x = 200. A narrow band may end
// up with left beyond right, which addBands draws with width 0.
void giveWay(std::vector<Band>& bands, float x) {
    for (Band& band : bands) {
        if (x + kStageHalfWidth <= band.left || x - kStageHalfWidth >= band.right) continue;
        if (x > (band.left + band.right) / 2) {
            band.right = x - kStageHalfWidth;
        } else {
            band.left = x + kStageHalfWidth;
        }
    }
}

std::vector<Band> bandsOf(const Json& stages, float clearBelow) {
    std::vector<Band> bands;
    for (const Json& stage : stages.elements()) {
        const std::string name = stage["section"].asString();
        if (name.empty()) continue;
        const float x = centerOf(stage).x;
        if (bands.empty() || bands.back().name != name) bands.push_back({name, x, x});
        // A branch stage can lie left of the main stage before it, so the right edge only ever
        // grows here.
        bands.back().right = std::max(bands.back().right, x);
    }
    if (bands.empty()) return bands;

    // So far each runs from its first stage to its last. Neighbours now meet half way, with a small gap.
    for (std::size_t next = 1; next < bands.size(); ++next) {
        // Edges at 1227 and 1571 give a border of 1399, so the bands stop at 1395 and 1403.
        const float border = (bands[next - 1].right + bands[next].left) / 2;
        bands[next - 1].right = border - 4;
        bands[next].left = border + 4;
    }
    bands.front().left -= 100;
    bands.back().right += 100;
    // Runs after the borders are set, since giveWay measures against the final edges.
    for (const Json& stage : stages.elements()) {
        if (centerOf(stage).y < clearBelow) giveWay(bands, centerOf(stage).x);
    }
    return bands;
}

// Goes by the order of the list, and answers 0 when no stage qualifies.
int firstUnplayed(const Json& stages) {
    for (const Json& stage : stages.elements()) {
        const Json& me = stage["me"];
        if (stage["valid"].asInt() != 0 && me["locked"].asInt() == 0 && me["stars"].asInt() == 0)
            return stage["id"].asInt();
    }
    return 0;
}

}  // namespace qm::StagePathTable
