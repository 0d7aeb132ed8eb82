#include "exercise/common/BoxBackgroundPanel.h"

#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {
namespace {

// Of a middle tile and of each cap.
constexpr float kTileHeight = 26;

}  // namespace

BoxBackgroundPanel::BoxBackgroundPanel(float height) {
    setSize({kScreenWidth, height});
    putSprite("mp_inner_head_bg.png").anchored(anchor::kTop).at(kMiddleX, height).in(this);
    putSprite("mp_inner_head_bg.png").anchored(anchor::kTop).at(kMiddleX, 0).scaled(-1).in(this);

    // The last tile slides down to lie flush under the top cap.
    const float ceiling = height - kTileHeight;
    for (float y = kTileHeight; y < ceiling; y += kTileHeight) {
        putSprite("mp_inner_mid_bg.png")
            .anchored(anchor::kTop)
            .at(kMiddleX, std::min(y + kTileHeight, ceiling))
            .in(this);
    }
}

}  // namespace qm
