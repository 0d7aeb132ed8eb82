/*
 * Ties a screen's requests to what the player sees while waiting. Reads before entry are counted
 * as pending tasks, while the others put up an overlay and get a callback that removes it and
 * passes on the result or the error. Requests that report only a status are adapted to the same
 * callback, so that both kinds end alike.
 */
#include "services/screen/Requests.h"

#include "data/player/Player.h"
#include "engine/scene/Put.h"
#include "ui/screen/Opening.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {
namespace {

StatusCallback statusBehindOverlay(VSceneBase* screen, std::function<void()> onSuccess, Waiting waiting) {
    const auto succeed = [onSuccess = std::move(onSuccess)](const Json&) {
        if (onSuccess) onSuccess();
    };
    // The overlay appears when this callback is made, not when it is called, because the capture
    // runs behindOverlay at once. A status has no result, so an empty one is passed.
    return [answer = behindOverlay(screen, succeed, std::move(waiting))](bool ok, const std::string& message) {
        answer(ok, message, {});
    };
}

}  // namespace

StatusCallback pendingTask(VSceneBase* screen) {
    // Raised before the request is sent. The callback must run once for each call, or the count
    // does not return to where it was.
    screen->increaseTask();
    return [screen](bool ok, const std::string& message) {
        ok ? screen->decreaseTask() : screen->finishWithError(message);
    };
}

void preloadBeforeEnter(VSceneBase* screen, RequestParams params, bool force, const std::string& key) {
    // The check comes before pendingTask, so a finished screen does not count a task whose request
    // is never sent.
    if (screen->isActive()) Player::me()->preload(std::move(params), pendingTask(screen), screen, force, key);
}

RefPtr<LoadingPanel> blockingSpinner() {
    return LoadingPanel::create(false, false, true);
}

ActCallback behindOverlay(VSceneBase* screen, OnResult onSuccess, Waiting waiting) {
    // The overlay must be placed before waiting is moved into the callback below, which then keeps
    // the overlay alive until the answer.
    put(waiting.overlay).named("connection").z(kOverlayZ).in(screen->root);
    return [onSuccess = std::move(onSuccess), waiting = std::move(waiting)](bool ok, const std::string& message,
                                                                            const Json& result) {
        // Goes before the handlers, so that one which starts another request does not leave two
        // nodes named "connection" on the screen.
        if (waiting.overlay) waiting.overlay->removeFromParent();
        if (ok) {
            if (onSuccess) onSuccess(result);
        } else if (waiting.onFailure) {
            waiting.onFailure(message, result);
        } else {
            toastError(message);
        }
    };
}

void actBehindOverlay(VSceneBase* screen, RequestParams params, OnResult onSuccess, Waiting waiting) {
    // Must precede the overlay, since a finished screen gets no callback that would remove it.
    if (!screen->isActive()) return;
    Player::me()->act(std::move(params), behindOverlay(screen, std::move(onSuccess), std::move(waiting)), screen, true);
}

void preloadBehindOverlay(VSceneBase* screen, RequestParams params, std::function<void()> onSuccess, Waiting waiting,
                          bool force) {
    if (!screen->isActive()) return;
    Player::me()->preload(std::move(params), statusBehindOverlay(screen, std::move(onSuccess), std::move(waiting)),
                          screen, force);
}

void syncBehindOverlay(VSceneBase* screen, const std::string& tag, std::function<void()> onSuccess, Waiting waiting) {
    if (!screen->isActive()) return;
    Player::me()->syncToServer(tag, statusBehindOverlay(screen, std::move(onSuccess), std::move(waiting)), screen);
}

}  // namespace qm
