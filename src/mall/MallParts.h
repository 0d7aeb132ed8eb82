#pragma once

#include "base/Json.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/Texts.h"

// What the mall's panels are put together from.
namespace qm {

class VPanel;

// In willLoad: the mall's sheet, and the dimmed background.
void prepareMallPanel(VPanel* panel);

Placement<VImage> putGoodPicture(const std::string& url, float side);

// The pupil's avatar inside the frame that a good or an item would put round it, placed by the avatar's centre.
Placement<Node> putFramePreview(const Json& goodOrItem, float scale);

// A box with or without its tick.
RefPtr<Node> makeRenewalBox(bool ticked);

// Rich text around values from the service, which may be markup themselves. `compose` passes each value through
// the function that it is given: unchanged at first, and escaped if the markup then does not parse.
using TextOf = std::string (*)(const Json& value);
Placement<VHtml> putGoodsText(float width, const std::function<std::string(TextOf)>& compose);

// The success toast, unless there is nothing to say.
void toastIfAny(const Json& message);

// Closes the panel of an order that the service has confirmed with `result`.
void finishPurchase(VPanel* panel, int goodId, const Json& message, const Json& result);

}  // namespace qm
