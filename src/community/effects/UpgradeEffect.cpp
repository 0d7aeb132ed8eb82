/*
 * Builds the whole level-up scene in init and schedules its end after 2.3 s. Everything hangs on
 * container_, so that hide() can shrink it as one.
 */
#include "community/effects/UpgradeEffect.h"

#include "engine/text/CharMapLabel.h"
#include "services/screen/ScreenKit.h"

namespace qm {

bool UpgradeEffect::init(int level) {
    container_ = put(Layer::create()).named("container").in(this);
    bounceIn(container_);
    addLight(container_, true);

    // Lies above the wheel of light at z 1; the number is its child and moves with it.
    auto* emblem = putPicture("up_upgrade.png").at(screenCenter()).z(2).in(container_);
    put(CharMapLabel::create("upgrade_panel_nums.png", {101, 123}, '0'))
        .with([level](CharMapLabel& label) { label.setString(std::to_string(level)); })
        .at(502, 413)
        .named("new_level")
        .in(emblem);

    scheduleOnce("upgradeExplore", 0.1f,
                 [this] { putBurst("clover_notice_explore.plist").at(kMiddleX, middleY() + 170).z(6).in(container_); });
    scheduleOnce("hideUpgrade", 2.3f, [this] { hide(); });
    return true;
}

}  // namespace qm
