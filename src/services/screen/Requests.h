#pragma once

#include <functional>
#include <string>

#include "base/RequestParamData.h"
#include "data/Callbacks.h"
#include "framework/VSceneBase.h"
#include "ui/overlays/ConnectionPanel.h"
#include "ui/overlays/LoadingPanel.h"

/// A screen's reads and actions, with the waiting and the errors handled. The screen is the owner of each, so no
/// callback runs once it has finished, and a screen that has already finished sends nothing.
namespace qm {

/// Counts a pending task and gives the callback that ends it, or closes the screen with the error:
///     Player::me()->preloadExercise(id, pendingTask(this), this);
StatusCallback pendingTask(VSceneBase* screen);

/// In willLoad: reads an entry as a pending task. `force` and `key` are those of Player::preload.
void preloadBeforeEnter(VSceneBase* screen, RequestParams params, bool force = false, const std::string& key = {});

using OnResult = std::function<void(const Json& result)>;

/// What differs from the usual: `{.overlay = blockingSpinner(), .onFailure = ...}`.
struct Waiting {
    /// Covers the screen until the answer is there.
    RefPtr<Node> overlay = ConnectionPanel::create(true);
    /// Takes the place of the error toast. The result is null for anything but an action.
    std::function<void(const std::string& message, const Json& result)> onFailure{};
};

/// The bare spinner that blocks touches, for Waiting::overlay and VSceneBase::setLoading.
RefPtr<LoadingPanel> blockingSpinner();

/// Player::act (waiting records first), preload and syncToServer behind an overlay. A failure is toasted.
void actBehindOverlay(VSceneBase* screen, RequestParams params, OnResult onSuccess, Waiting waiting = {});
void preloadBehindOverlay(VSceneBase* screen, RequestParams params, std::function<void()> onSuccess,
                          Waiting waiting = {}, bool force = false);
void syncBehindOverlay(VSceneBase* screen, const std::string& tag, std::function<void()> onSuccess,
                       Waiting waiting = {});

/// For any other request: shows the overlay now, named "connection", and gives the callback that ends the wait.
///     Player::me()->pocketDrawCash(behindOverlay(this, [this](const Json& result) { ... }), this);
ActCallback behindOverlay(VSceneBase* screen, OnResult onSuccess, Waiting waiting = {});

}  // namespace qm
