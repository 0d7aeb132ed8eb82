#pragma once

#include <vector>

namespace qm::art {

struct Slot {
    int width = 0, height = 0;
    int x = 0, y = 0;
};

// The free pixels kept on every side of a slot.
inline constexpr int kSlotMargin = 1;

// Places the slots, none of them wider than the sheet less its margins, and returns the height they take.
int packSlots(std::vector<Slot>& slots, int sheetWidth);

}  // namespace qm::art
