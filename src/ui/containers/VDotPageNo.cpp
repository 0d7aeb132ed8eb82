/*
 * Draws one dot sprite per page, centred in a fixed 1920 by 50 area, and rebuilds the whole row at
 * each setPage.
 */
#include "ui/containers/VDotPageNo.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

namespace qm {
namespace {

// Page counts come from the service; more dots than this could never be seen.
constexpr int kMaxDots = 200;

}  // namespace

RefPtr<VDotPageNo> VDotPageNo::create() {
    return makeRef<VDotPageNo>();
}

VDotPageNo::VDotPageNo() {
    setAnchor(anchor::kCenter);
    setSize({1920, 50});
}

void VDotPageNo::setImage(const std::string& normal, const std::string& selected) {
    normalFrame_ = normal;
    selectedFrame_ = selected;
}

void VDotPageNo::setPage(int current, int count) {
    removeAllChildren();
    // A negative count gives an empty row.
    const int dots = std::clamp(count, 0, kMaxDots);
    // With 3 dots 50 apart the first lies at 960 - 50 = 910, the others at 960 and 1010.
    const float firstX = width() / 2 - (dots - 1) * distance_ / 2;
    for (int page = 1; page <= dots; ++page) {
        put(Sprite::createWithFrameName(page == current ? selectedFrame_ : normalFrame_))
            .at(firstX + (page - 1) * distance_, height() / 2)
            .in(this);
    }
}

}  // namespace qm
