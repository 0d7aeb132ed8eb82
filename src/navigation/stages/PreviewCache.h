#pragma once

#include <functional>
#include <string>

#include "base/RequestParamData.h"

// The preview-cache rule: a screen whose data is cached enters at once and is rebuilt when fresh data has arrived.
namespace qm {

class VSceneBase;

struct Preview {
    // False when the screen must wait for its data, as when it is on the way to a target.
    bool allowed = true;
    // Leaves the entrance animation time to end.
    float rebuildDelay = 0;
    std::function<void()> rebuild;
    // Runs in either case as soon as there is an entry to enter with. It may count tasks of its own.
    std::function<void()> onLoaded{};
    // Asked when the fresh data has arrived; false leaves the screen as it is.
    std::function<bool()> shouldRebuild{};
};

// In willLoad: reads the entry `cacheKey`, in the background where the rule applies and else as a pending task, which
// closes the screen with an error when nothing arrives.
void preloadWithPreview(VSceneBase* screen, RequestParams params, const std::string& cacheKey, Preview preview);

}  // namespace qm
