// How long a video takes from being asked for to its first picture, as the desktop's players give it: each
// round makes a fresh player, prepares it as a preload does, and polls it every millisecond until it holds a
// picture. The first round also loads the player's libraries; the others find them loaded.
// usage: bench_first_picture FILE [ROUNDS]    prints the milliseconds of each round, the first one first

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hosts/desktop/media/VideoPlayer.h"

int main(int argc, char** argv) {
    constexpr unsigned kLongestWaitSeconds = 60;
    if (argc < 2) return 2;
    const int rounds = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 10;
    alarm(kLongestWaitSeconds);
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto asked = Clock::now();
        qm::VideoPlayer player(argv[1]);
        player.prepare();
        while (!player.picture()) {
            if (player.error() != qm::VideoPlayer::Error::None) {
                std::fprintf(stderr, "cannot play %s: %d\n", argv[1], player.errorCode());
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            player.update();
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
    }
    for (const double time : times) std::printf("%.1f\n", time);
    std::fflush(stdout);
    std::quick_exit(0);
}
