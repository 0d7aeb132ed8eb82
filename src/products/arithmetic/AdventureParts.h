#pragma once

#include <string>

#include "base/Json.h"
#include "data/Callbacks.h"
#include "engine/scene/Put.h"

namespace qm {
class VSceneBase;
}

/// What the adventure's screens have in common.
namespace qm::adventure {

/// The cached stages, gadgets and counters of the product, and its slide sets.
const Json& entryOf(int productId);
const Json& slideSetsOf(int productId);

/// Closes the screen with a notice, and answers true, when no more rounds may be played today.
bool finishAtDailyLimit(VSceneBase* screen);

/// Spends energy on a round of the stage in the screen's intent. After a success, call `buildRound`.
void requestRound(VSceneBase* screen, ActCallback callback);
/// Makes that round the player's current one; or closes the screen with an error and answers false.
bool buildRound(VSceneBase* screen);

/// A picture of the product's resource group, of its size at once and its pixels a few frames later; null when it is
/// not on the device.
Placement<Node> putLocalPicture(const std::string& name);
/// The same, fetched from `imageDir` when it is not.
Placement<Node> putProductPicture(const std::string& name, const std::string& imageDir);
/// The product's landscape behind a screen, if it has one.
void addLandscape(Node* parent);

/// The energy icon on its bar, 300 x 80 and placed by its centre.
Placement<Node> putEnergyBar(const char* icon = "ks_energy.png");
/// Where the label goes on it, and what that says once `spent` is gone.
inline constexpr Vec2 kEnergyLabelPosition{160, 40};
std::string energyText(int spent = 0);

/// A "+2" or "-5" that rises and fades away.
Placement<Node> putRisingNumber(const std::string& text);

/// The colour of the writing on the backdrop "ks_get_bgKIND.png".
Color gadgetInk(int kind);

/// Two wheels of light, "light1" and "light2", that turn against each other and fade in after a moment.
void addLightWheels(Node* parent, const char* ray, Vec2 center);

}  // namespace qm::adventure
