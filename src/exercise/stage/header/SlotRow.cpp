/*
 * Builds a row of slots between two end pieces, with a separator between neighbouring slots. Each
 * slot holds a hollow and, over it, a token that is made even when it is not yet filled, so that
 * callers can show or hide it later by its index.
 */
#include "exercise/stage/header/SlotRow.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kMostSlots = 16;
constexpr float kEndOverlap = 4;

}  // namespace

std::vector<Node*> addSlotRow(Node* header, const SlotRowStyle& style, int slots, int filled) {
    const auto piece = [&](const char* suffix) { return putSprite(style.stem + suffix); };
    auto* row = put(VRowLayout::create()).at(614, 100).named("layout").in(header);
    std::vector<Node*> tokens;

    row->addChild(piece("_fl.png").node());
    // Three slots give end, slot, separator, slot, separator, slot, end. A count above kMostSlots
    // is cut to 16.
    for (int i = 0; i < std::min(slots, kMostSlots); ++i) {
        const auto slot = piece("_fm.png").named(format("hp%d", i + 1)).node();
        if (!slot) break;
        if (i > 0) row->addChild(piece("_fs.png").node(), 0.5f, -style.overlap);
        // The first slot touches the end piece, so it takes the end's overlap and not the
        // separator's.
        row->addChild(slot, 0.5f, i > 0 ? -style.overlap : -kEndOverlap);

        const Vec2 at = style.tokenAt.value_or(slot->center());
        piece("_sd.png").at(at).in(slot);
        if (auto* token = piece("_sb.png").at(at).visible(i < filled).named("health").in(slot)) tokens.push_back(token);
    }
    row->addChild(piece("_fl.png").with([](Sprite& end) { end.setFlippedX(true); }).node(), 0.5f, -kEndOverlap);
    return tokens;
}

}  // namespace qm
