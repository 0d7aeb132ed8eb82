#pragma once

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/TableHost.h"
#include "platform/video/VideoProtocol.h"
#include "tests/support/host/FrameTicker.h"

namespace qm::test {

/// Video players that show nothing and run on the frames' time. A player is ready one frame after
/// it is asked to prepare, and its events arrive in the frame after their cause.
class ScriptedVideo {
public:
    struct Player {
        int id = 0;
        std::string url;
        bool hidden = false;  ///< made for preloading
        bool destroyed = false;
        bool visible = true;
        bool preparing = false;
        bool prepared = false;
        bool startWanted = false;
        bool started = false;
        bool playing = false;
        int error = 0;
        int speedPercent = 100;
        int durationMs = 0;
        double positionMs = 0;
        std::array<int, 4> rect{};
    };

    explicit ScriptedVideo(TableHost& host);

    /// For the players created from now on.
    int durationMs = 10'000;
    bool canSetSpeed = true;
    /// While set, preparing ends in an error.
    bool failsToLoad = false;

    /// Every player so far, oldest first.
    const std::deque<Player>& players() const { return players_; }
    /// The newest player that a view still holds; null when there is none.
    Player* current();
    bool isPlaying() { return current() && current()->playing; }

    /// Each acts on the current player, and throws when there is none.
    void finish();
    void fail();
    void send(VideoEvent event);

private:
    int act(int id, VideoAction action, const HostArguments& arguments);
    int create(const std::string& url, bool hidden);
    static int query(const Player& player, VideoAction action);
    void prepare(Player& player);
    void start(Player& player);
    void pause(Player& player);
    void seek(Player& player, int positionMs);
    void fail(Player& player);
    void advance(Player& player, float seconds);
    void tick(float seconds);
    void post(const Player& player, VideoEvent event);
    Player& requireCurrent();

    std::deque<Player> players_;
    std::vector<std::pair<int, VideoEvent>> events_;
    FrameTicker ticker_{[this](float seconds) { tick(seconds); }};
};

}  // namespace qm::test
