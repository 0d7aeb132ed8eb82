#include "tools/art/media/Packer.h"

#include <algorithm>
#include <climits>

namespace qm::art {
namespace {

// The lowest place on the skyline (the height used in each column) that is `width` wide, as x and y.
std::pair<int, int> lowestPlace(const std::vector<int>& skyline, int width) {
    std::pair<int, int> best{0, INT_MAX};
    for (int x = 0; x + width <= std::ssize(skyline); ++x) {
        if (skyline[x] >= best.second || (x > 0 && skyline[x] == skyline[x - 1])) continue;
        const int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + width);
        if (y < best.second) best = {x, y};
    }
    return best;
}

}  // namespace

int packSlots(std::vector<Slot>& slots, int sheetWidth) {
    std::vector<Slot*> order;
    for (Slot& slot : slots) order.push_back(&slot);
    // Very wide slots go first: placed late, each would roof over a hollow.
    const auto rank = [&](const Slot* slot) { return std::pair(slot->width > sheetWidth / 2, slot->height); };
    std::stable_sort(order.begin(), order.end(), [&](const Slot* a, const Slot* b) { return rank(a) > rank(b); });

    std::vector<int> skyline(sheetWidth);
    for (Slot* slot : order) {
        const int width = slot->width + 2 * kSlotMargin;
        const auto [x, y] = lowestPlace(skyline, width);
        std::fill_n(skyline.begin() + x, width, y + slot->height + 2 * kSlotMargin);
        slot->x = x + kSlotMargin;
        slot->y = y + kSlotMargin;
    }
    return *std::max_element(skyline.begin(), skyline.end());
}

}  // namespace qm::art
