/*
 * Works out the number for a given progress in valueAt(), which ARollTo uses too, and hands it to
 * the callback, if there is one, at each update.
 */
#include "ui/effects/ValueTo.h"

#include <algorithm>
#include <limits>

namespace qm {

RefPtr<ValueTo> ValueTo::create(float duration, int from, int to, Callback callback) {
    return makeRef<ValueTo>(duration, from, to, std::move(callback));
}

int ValueTo::valueAt(int from, int to, float t) {
    // Single precision cannot hold every large integer, and the count must end exactly.
    if (t == 1) return to;
    // Subtracting as floats avoids the overflow that two ints far apart would cause, such as
    // -2000000000 and 2000000000.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // The largest int rounds up to 2147483648 as a float, which no int can hold, so the value is
    // clamped as a double, which holds both limits exactly.
    return static_cast<int>(
        std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ValueTo::ValueTo(float duration, int from, int to, Callback callback)
    : Action(duration), from_(from), to_(to), callback_(std::move(callback)) {}

void ValueTo::update(float t) {
    if (callback_) callback_(valueAt(from_, to_, t));
}

}  // namespace qm
