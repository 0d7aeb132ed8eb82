/*
 * Answers the host's video calls from plain records. A call enters through act(), which finds the
 * player by id and changes its flags at once; the events it causes are queued by post() and leave
 * through tick(), which first moves the players on and then delivers. finish(), fail() and send()
 * let a test cause events on the current player by hand. Players are marked destroyed rather than
 * erased, so an id is never used again.
 */
#include "tests/support/host/ScriptedVideo.h"

#include <algorithm>
#include <stdexcept>

#include "platform/host/HostCallbacks.h"
#include "platform/host/HostMethods.h"

namespace qm::test {

ScriptedVideo::ScriptedVideo(TableHost& host) {
    // The handler keeps this, so the object has to stay alive at its address for as long as the
    // host may call it.
    host.provide(host::video::kCallAction, [this](const HostArguments& arguments) {
        return act(arguments[0].asInt(), static_cast<VideoAction>(arguments[1].asInt()), arguments);
    });
}

ScriptedVideo::Player* ScriptedVideo::current() {
    // Searched from the back, so the latest player wins; when it is destroyed, the one before it
    // becomes current again.
    const auto found = std::find_if(players_.rbegin(), players_.rend(),
                                    [](const Player& player) { return !player.hidden && !player.destroyed; });
    return found == players_.rend() ? nullptr : &*found;
}

void ScriptedVideo::finish() {
    Player& player = requireCurrent();
    player.positionMs = player.durationMs;
    player.playing = false;
    post(player, VideoEvent::Completed);
}

void ScriptedVideo::fail() {
    fail(requireCurrent());
}

void ScriptedVideo::send(VideoEvent event) {
    post(requireCurrent(), event);
}

int ScriptedVideo::act(int id, VideoAction action, const HostArguments& arguments) {
    // Creating and asking about speed come before the lookup because neither needs an existing
    // player.
    if (action == VideoAction::Create || action == VideoAction::CreateHidden) {
        return create(arguments[6].asString(), action == VideoAction::CreateHidden);
    }
    if (action == VideoAction::CanSetSpeed) {
        return canSetSpeed ? 1 : 0;
    }
    const auto found = std::ranges::find(players_, id, &Player::id);
    if (found == players_.end() || found->destroyed) {
        return static_cast<int>(VideoEvent::ActionFailed);
    }
    Player& player = *found;
    const int a = arguments[2].asInt();
    switch (action) {
        case VideoAction::Destroy:
            player.destroyed = true;
            player.playing = false;
            break;
        case VideoAction::Prepare: prepare(player); break;
        case VideoAction::Start: start(player); break;
        case VideoAction::Pause: pause(player); break;
        case VideoAction::Seek: seek(player, a); break;
        case VideoAction::SetRect:
            player.rect = {a, arguments[3].asInt(), arguments[4].asInt(), arguments[5].asInt()};
            break;
        case VideoAction::SetVisible: player.visible = a != 0; break;
        case VideoAction::SetSpeed: player.speedPercent = a; break;
        default: return query(player, action);
    }
    return 0;
}

int ScriptedVideo::create(const std::string& url, bool hidden) {
    Player& player = players_.emplace_back();
    // The count after adding is the id, so the first player gets 1. A deque keeps references to
    // earlier players valid as it grows at the end.
    player.id = static_cast<int>(players_.size());
    player.url = url;
    player.hidden = hidden;
    player.durationMs = durationMs;
    return player.id;
}

int ScriptedVideo::query(const Player& player, VideoAction action) {
    switch (action) {
        case VideoAction::BufferPercent: return player.prepared ? 100 : 0;
        case VideoAction::Duration: return player.prepared ? player.durationMs : 0;
        case VideoAction::Position: return static_cast<int>(player.positionMs);
        case VideoAction::IsPlaying: return player.playing ? 1 : 0;
        case VideoAction::HasStarted: return player.started ? 1 : 0;
        default: return player.error;
    }
}

void ScriptedVideo::prepare(Player& player) {
    if (!player.prepared && !player.preparing) {
        player.preparing = true;
        player.error = 0;
        post(player, VideoEvent::Preparing);
    }
}

void ScriptedVideo::start(Player& player) {
    player.started = true;
    // An unprepared player remembers the wish, and advance() calls start() again once it is ready;
    // a prepared one clears the wish and plays now.
    player.startWanted = !player.prepared;
    if (player.startWanted) {
        prepare(player);
        post(player, VideoEvent::StartPending);
        return;
    }
    // Starting at the end plays from the beginning: at 10000 of 10000 ms the position goes back to
    // 0.
    if (player.positionMs >= player.durationMs) {
        player.positionMs = 0;
    }
    player.playing = true;
    post(player, VideoEvent::Playing);
}

void ScriptedVideo::pause(Player& player) {
    if (std::exchange(player.startWanted, false)) {
        post(player, VideoEvent::StartCancelled);
    } else if (std::exchange(player.playing, false)) {
        post(player, VideoEvent::Paused);
    }
}

void ScriptedVideo::seek(Player& player, int positionMs) {
    player.positionMs = std::clamp(positionMs, 0, player.durationMs);
    post(player, VideoEvent::SeekStarted);
    post(player, VideoEvent::SeekEnded);
}

void ScriptedVideo::fail(Player& player) {
    player.error = 1;
    player.prepared = player.playing = player.startWanted = false;
    post(player, VideoEvent::Error);
}

void ScriptedVideo::advance(Player& player, float seconds) {
    // The flag is cleared before the outcome is known, so that after a failed load prepare()
    // accepts a new attempt.
    if (std::exchange(player.preparing, false)) {
        if (failsToLoad) {
            fail(player);
            return;
        }
        player.prepared = true;
        post(player, VideoEvent::Prepared);
        if (player.startWanted) {
            start(player);
        }
    } else if (player.playing) {
        // Speed is in percent: 0.5 s at 200 gives 0.5 * 1000 * 200 / 100 = 1000 ms.
        player.positionMs += seconds * 1000.0 * player.speedPercent / 100;
        if (player.positionMs >= player.durationMs) {
            player.positionMs = player.durationMs;
            player.playing = false;
            post(player, VideoEvent::Completed);
        }
    }
}

void ScriptedVideo::tick(float seconds) {
    for (Player& player : players_) {
        if (!player.destroyed) {
            advance(player, seconds);
        }
    }
    // The queue is emptied before delivery, so a handler that calls back into act() adds to a new
    // list and its events wait for the next tick, while those posted by advance() above still go
    // out in this one.
    for (const auto& [id, event] : std::exchange(events_, {})) {
        host::onVideoEvent(id, static_cast<int>(event));
    }
}

void ScriptedVideo::post(const Player& player, VideoEvent event) {
    events_.emplace_back(player.id, event);
    ticker_.run();
}

ScriptedVideo::Player& ScriptedVideo::requireCurrent() {
    Player* player = current();
    if (!player) {
        throw std::logic_error("no video view is open");
    }
    return *player;
}

}  // namespace qm::test
