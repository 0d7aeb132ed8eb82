/*
 * Turns progress into a number with ValueTo::valueAt(), snaps it to the step and writes it to
 * whichever of three label types the target is.
 */
#include "ui/effects/ARollTo.h"

#include <algorithm>
#include <cstdint>

#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "ui/effects/ValueTo.h"
#include "ui/text/VBitmapLabel.h"

namespace qm {

RefPtr<ARollTo> ARollTo::create(float duration, int from, int to, const std::string& prefix, int step) {
    return makeRef<ARollTo>(duration, from, to, prefix, step);
}

// A step below 1 becomes 1, as update() divides by it.
ARollTo::ARollTo(float duration, int from, int to, std::string prefix, int step)
    : Action(duration), from_(from), to_(to), prefix_(std::move(prefix)), step_(std::max(step, 1)) {}

void ARollTo::update(float t) {
    // The distance to the end is taken in 64 bits, as the difference of two ints may not fit in
    // one. From 0 to 25 in steps of 10, halfway gives 12, so -13 is cut to -10 and 15 is shown.
    const std::int64_t ahead = std::int64_t{ValueTo::valueAt(from_, to_, t)} - to_;
    const std::string text = prefix_ + std::to_string(to_ + ahead / step_ * step_);
    if (auto* label = dynamic_cast<Label*>(target())) label->setString(text);
    if (auto* label = dynamic_cast<CharMapLabel*>(target())) label->setString(text);
    if (auto* label = dynamic_cast<VBitmapLabel*>(target())) label->setText(text);
}

}  // namespace qm
