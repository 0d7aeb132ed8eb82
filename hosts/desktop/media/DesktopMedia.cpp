/*
 * Carries out the library's video and clip calls on the desktop. plugInto() registers handlers
 * that reach the singleton: video actions go through callAction() to the view with the given id,
 * clip calls to the one ClipPlayer. The scheduled update() polls the players, shows or hides each
 * view's picture, and hands the collected video events back through host::onVideoEvent(). A move
 * to the background interrupts the videos and pauses the clip.
 */
#include "hosts/desktop/media/DesktopMedia.h"

#include <algorithm>

#include "engine/render/HostSurfaces.h"
#include "engine/scene/Scheduler.h"
#include "engine/shell/Window.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/HostMethods.h"
#include "platform/host/TableHost.h"

namespace qm {
namespace {

constexpr int kActionFailed = static_cast<int>(VideoEvent::ActionFailed);

}  // namespace

void DesktopMedia::plugInto(TableHost& host) {
    host.provide(host::video::kCallAction, [](const HostArguments& arguments) {
        const auto action = static_cast<VideoAction>(arguments[1].asInt());
        // Destroying a view when there is no instance succeeds here, as getInstance() below would
        // bring the players to life just for that.
        if (action == VideoAction::Destroy && !existingInstance()) return 0;
        return getInstance()->callAction(arguments[0].asInt(), action, arguments[2].asInt(), arguments[6].asString());
    });

    using namespace host::clips;
    // The mode, which tells whether the clip is part of a run, makes no difference: clips start promptly anyway.
    host.perform(kPlayTrack, [](const HostArguments& arguments) {
        getInstance()->clips_.play(arguments[0].asString(), arguments[1].asInt(), arguments[2].asDouble(),
                                   arguments[3].asDouble());
    });
    // Without an instance there is no clip to steer, so these commands do not create one. The
    // handlers outlive this call and therefore capture the operation by value; `host` is used only
    // while registering.
    const auto steer = [&host](const HostMethod& method, void (ClipPlayer::*operation)()) {
        host.perform(method, [operation](const HostArguments&) {
            if (auto* media = existingInstance()) (media->clips_.*operation)();
        });
    };
    steer(kPause, &ClipPlayer::pause);
    steer(kResume, &ClipPlayer::resume);
    steer(kStop, &ClipPlayer::stop);
    host.provide(kGetCurrentState,
                 [](const HostArguments&) { return static_cast<int>(getInstance()->clips_.state()); });
    // A request is taken up at once, so the clip held is always the one last asked for.
    const auto trackId = [](const HostArguments&) { return getInstance()->clips_.trackId(); };
    host.provide(kGetCurrentTrackId, trackId);
    host.provide(kGetTargetTrackId, trackId);
    host.answer(kHasTaskTodo, 0);
}

DesktopMedia::DesktopMedia() {
    Scheduler::getInstance()->schedule(this, "update", Timing{}, [this](float) { update(); });
    Window::getInstance()->onBackgroundChanged = [this](bool inBackground) { setInBackground(inBackground); };
}

// Both callbacks capture `this`, so they are taken back here. The scheduler or the window may
// already be gone, hence the lookups that can give null.
DesktopMedia::~DesktopMedia() {
    if (auto* scheduler = Scheduler::existingInstance()) scheduler->unscheduleAll(this);
    if (auto* window = Window::existingInstance()) window->onBackgroundChanged = nullptr;
}

int DesktopMedia::callAction(int viewId, VideoAction action, int argument, const std::string& text) {
    // These three need no existing view, so they are answered before the lookup. The first two
    // return the id of the new view.
    if (action == VideoAction::Create) return createView(text);
    if (action == VideoAction::CreateHidden) return createPreload(text);
    if (action == VideoAction::CanSetSpeed) return 1;

    const auto view = views_.find(viewId);
    if (view == views_.end()) return kActionFailed;
    // Destroy is kept out of act(), which is given the view but not the map that it has to be
    // erased from.
    if (action != VideoAction::Destroy) return act(view->second, action, argument);
    destroyView(viewId);
    return 0;
}

// A view takes over the player that has been preloading its video.
int DesktopMedia::createView(const std::string& url) {
    // The map is searched in the order of ids, so the oldest matching preload is the one taken.
    const auto preload = std::ranges::find_if(
        views_, [&](const auto& entry) { return entry.second.preloading && entry.second.player.url() == url; });
    if (preload == views_.end()) {
        views_.emplace(++lastViewId_, View{VideoPlayer(url)});
    } else {
        // The player moves with its state and its open playback to a new id, into a View whose
        // other fields are back at their defaults, so it no longer counts as a preload. Inserting
        // into a std::map leaves iterators valid, so `preload` can still be erased afterwards.
        views_.emplace(++lastViewId_, View{std::move(preload->second.player)});
        views_.erase(preload);
    }
    return lastViewId_;
}

// Asking again for a URL that is already preloading moves that player to a new id through
// createView(), so the number of preloads does not grow.
int DesktopMedia::createPreload(const std::string& url) {
    const int viewId = createView(url);
    views_.at(viewId).preloading = true;
    const auto isPreload = [](const auto& entry) { return entry.second.preloading; };
    // Ids only grow and the map is sorted by them, so the first preload found is the oldest. With
    // a limit of 2 and preloads 4, 5 and 7, the one that goes is 4; the one just made has the
    // highest id and stays. Removing one is enough, as each call adds at most one.
    if (std::cmp_greater(std::ranges::count_if(views_, isPreload), kMostPreloads)) {
        destroyView(std::ranges::find_if(views_, isPreload)->first);
    }
    return viewId;
}

// Commands give 0, and queries give their value, with true and false as 1 and 0. An action without
// a case here gives kActionFailed.
int DesktopMedia::act(View& view, VideoAction action, int argument) {
    VideoPlayer& player = view.player;
    switch (action) {
        case VideoAction::Prepare: player.prepare(); return 0;
        case VideoAction::Start: player.start(); return 0;
        case VideoAction::Pause: player.pause(); return 0;
        case VideoAction::Seek: player.seek(argument); return 0;
        // The speed comes in percent: 150 becomes a rate of 1.5.
        case VideoAction::SetSpeed: player.setSpeed(argument / 100.0); return 0;
        case VideoAction::SetVisible: view.visible = argument != 0; return 0;
        case VideoAction::SetRect: return 0;  // the view draws the picture wherever it is
        case VideoAction::BufferPercent: return player.bufferPercent();
        case VideoAction::Duration: return player.duration();
        case VideoAction::Position: return player.position();
        case VideoAction::IsPlaying: return player.isPlaying();
        case VideoAction::HasStarted: return player.hasStarted();
        case VideoAction::LastError: return player.error() != VideoPlayer::Error::None;
        case VideoAction::LastErrorCode: return static_cast<int>(player.error());
        case VideoAction::LastErrorExtra: return player.errorCode();
        default: return kActionFailed;
    }
}

// The surface is hidden here because update() visits only the views still in the map.
void DesktopMedia::destroyView(int viewId) {
    views_.erase(viewId);
    if (auto* surfaces = HostSurfaces::existingInstance()) surfaces->hide(viewId);
}

void DesktopMedia::update() {
    clips_.update();
    std::vector<std::pair<int, VideoEvent>> events;
    for (auto& [viewId, view] : views_) {
        // The player is updated before its events are taken, so that what happens in this frame is
        // also reported in it.
        view.player.update();
        for (const VideoEvent event : view.player.takeEvents()) events.emplace_back(viewId, event);
        // A preload may have a picture already, but stays hidden until a view takes its player
        // over.
        if (Texture* picture = view.player.picture(); picture && view.visible && !view.preloading) {
            HostSurfaces::getInstance()->show(viewId, picture);
        } else {
            HostSurfaces::getInstance()->hide(viewId);
        }
    }
    // Only now, since a listener may create and destroy views.
    for (const auto& [viewId, event] : events) host::onVideoEvent(viewId, static_cast<int>(event));
}

// A video waits for the pupil to start it again; a clip goes on, since a script may be waiting for its end.
void DesktopMedia::setInBackground(bool inBackground) {
    if (inBackground) {
        for (auto& [viewId, view] : views_) view.player.interrupt();
        // Read before the pause, after which isAudible() is false. A clip that was already paused
        // is thus not resumed on the return to the foreground.
        clipInterrupted_ = clips_.isAudible();
        clips_.pause();
    } else if (std::exchange(clipInterrupted_, false)) {
        clips_.resume();
    }
}

}  // namespace qm
