/*
 * Shows the energy bar with its count above the middle of a titled box, and below it the rule,
 * whose wording comes from the settings.
 */
#include "products/arithmetic/KsEnergyPanel.h"

#include "products/arithmetic/AdventureParts.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void KsEnergyPanel::willEnter() {
    auto* box = addDialog<SmallTitleBox>(this, "我的体力");
    auto* bar = adventure::putEnergyBar().at(kMiddleX, middleY() + 100).in(box);
    putLabel(adventure::energyText(), 42).at(adventure::kEnergyLabelPosition).in(bar);
    putRichText(Settings::getInstance()->get("energy_rule").asString(), 800).at(kMiddleX, middleY() - 110).in(box);
}

}  // namespace qm
