/*
 * Chooses between entering on cached data with a quiet refresh and holding the screen on a pending
 * task until the request has answered.
 */
#include "navigation/stages/PreviewCache.h"

#include "services/screen/ScreenKit.h"

namespace qm {

void preloadWithPreview(VSceneBase* screen, RequestParams params, const std::string& cacheKey, Preview preview) {
    const auto isCached = [cacheKey] { return !Player::me()->getData(cacheKey).isNull(); };
    const bool enabled = Settings::getInstance()->isTrue("enable_preview_cache");

    if (enabled && preview.allowed && !screen->isReturning() && isCached()) {
        const auto onRefreshed = [=](bool, const std::string&) {
            // The answer may come after the screen has moved on; it is then rebuilt neither now
            // nor later by this request.
            if (!isCached() || screen->state != VSceneBase::State::STATE_ENTERED) return;
            if (!preview.shouldRebuild || preview.shouldRebuild())
                screen->root->scheduleOnce("reload_content", preview.rebuildDelay, preview.rebuild);
        };
        if (preview.onLoaded) preview.onLoaded();
        Player::me()->preload(std::move(params), onRefreshed, screen, true);
    } else {
        const auto onLoaded = [=, endTask = pendingTask(screen)](bool, const std::string& message) {
            // Runs before endTask, so tasks it adds are counted while this one is still pending.
            if (isCached() && preview.onLoaded) preview.onLoaded();
            if (screen->isActive()) endTask(isCached(), message);
        };
        Player::me()->preload(std::move(params), onLoaded, screen);
    }
}

}  // namespace qm
