#include "engine/render/Damage.h"

#include <algorithm>
#include <cstring>

namespace qm {
namespace {

using Batch = DrawList::Batch;

// Each area is another pass over the batches.
constexpr std::size_t kMostAreas = 8;

// Boxes that join when they overlap or grow too many.
class Areas {
public:
    void add(PixelBox box) {
        if (box.isEmpty()) return;
        const auto overlaps = [&](const PixelBox& other) { return !box.intersection(other).isEmpty(); };
        const auto growth = [&](const PixelBox& other) { return box.joined(other).area() - other.area(); };
        for (;;) {
            auto partner = std::ranges::find_if(boxes, overlaps);
            if (partner == boxes.end() && boxes.size() == kMostAreas)
                partner = std::ranges::min_element(boxes, {}, growth);
            if (partner == boxes.end()) break;
            box = box.joined(*partner);
            boxes.erase(partner);
        }
        boxes.push_back(box);
    }

    std::vector<PixelBox> boxes;
};

bool sameQuad(const Quad& a, const Quad& b) {
    return std::memcmp(&a, &b, sizeof(Quad)) == 0;
}

bool sameBrush(const Batch& a, const Batch& b) {
    return a.state == b.state && a.texture.get() == b.texture.get() && !(b.texture && b.texture->hasPendingEdit());
}

void compareQuads(std::span<const Quad> before, std::span<const Quad> after, const PixelBox& scissor, Areas& areas) {
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i < before.size() && i < after.size() && sameQuad(before[i], after[i])) continue;
        if (i < before.size()) areas.add(reachOf(before[i], scissor));
        if (i < after.size()) areas.add(reachOf(after[i], scissor));
    }
}

}  // namespace

// A pixel is unchanged when everything that touches it has an equal at the same place in the other list.
// Places count from the front, after the common tail is set aside, so that one insertion shifts nothing.
std::vector<PixelBox> damagedAreas(const DrawList& before, const DrawList& after) {
    if (before.width != after.width || before.height != after.height) return {{0, 0, after.width, after.height}};

    const auto same = [&](const Batch& a, const Batch& b) {
        return sameBrush(a, b) && std::ranges::equal(before.quadsOf(a), after.quadsOf(b), sameQuad);
    };
    std::size_t olds = before.batches.size();
    std::size_t news = after.batches.size();
    while (olds > 0 && news > 0 && same(before.batches[olds - 1], after.batches[news - 1])) {
        --olds;
        --news;
    }

    Areas areas;
    for (std::size_t i = 0; i < std::max(olds, news); ++i) {
        if (i < olds && i < news && sameBrush(before.batches[i], after.batches[i])) {
            const Batch& batch = after.batches[i];
            compareQuads(before.quadsOf(before.batches[i]), after.quadsOf(batch), batch.state.scissor, areas);
            continue;
        }
        if (i < olds) areas.add(before.reachOf(before.batches[i]));
        if (i < news) areas.add(after.reachOf(after.batches[i]));
    }
    return std::move(areas.boxes);
}

}  // namespace qm
