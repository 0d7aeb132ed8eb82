#include "navigation/start/ScrollTips.h"

#include "engine/core/Random.h"
#include "platform/Settings.h"

namespace qm {
namespace {

constexpr int kMostDraws = 30;

// The tip at which the running total of the weights reaches `draw`.
std::optional<int> indexOfDraw(const Json& tips, int draw) {
    std::int64_t total = 0;
    for (int index = 0; index < tips.size(); ++index) {
        total += tips[index]["weight"].asInt();
        if (total >= draw) return index;
    }
    return std::nullopt;
}

}  // namespace

std::string ScrollTips::getATip() {
    const Json& setting = Settings::getInstance()->get("tip");
    int chosen = -1;
    // Nothing can be drawn from an empty range, so no tip is chosen.
    if (setting["sum"].asInt() <= 0) {
        lastIndex_ = chosen;
        return "";
    }
    for (int draw = 0; draw < kMostDraws; ++draw) {
        chosen = indexOfDraw(setting["data"], Random::integer(1, setting["sum"].asInt())).value_or(chosen);
        if (chosen != lastIndex_) break;
    }
    lastIndex_ = chosen;
    return setting["data"][std::max(chosen, 0)]["value"].asString();
}

}  // namespace qm
