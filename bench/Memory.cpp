#include <malloc.h>
#include <unistd.h>

#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Resident.h"
#include "bench/Stopwatch.h"
#include "bench/Tour.h"
#include "community/board/BoardPanel.h"
#include "mall/MallPanel.h"
#include "navigation/stages/KnowledgeScene.h"

namespace qm::bench {
namespace {

constexpr int kRounds = 200;
// Rounds in which caches fill, before growth is counted.
constexpr int kWarmingRounds = 5;

// In MiB. It shows a leak that still fits into pages freed earlier.
double heapInUse() {
    const auto heap = mallinfo2();
    return (heap.uordblks + heap.hblkhd) / 1048576.0;
}

class MemoryTour : Tour {
public:
    // Navigation, mall, chapters, map, ranking board, exercise and result, with ten frames a second drawn.
    void walkMainRoad(const Report& report) {
        betweenFrames = [frames = 0]() mutable {
            if (++frames % 6 == 0) draw();
        };
        openMenuEntry("mall");
        awaitPanel<MallPanel>();
        pupil.wait(2).back();
        report.note(format("peak %.1f MiB before the map, whose video brings in the player", mebibytes("VmHWM")));
        openMap();
        pupil.tap("clan");
        awaitPanel<BoardPanel>();
        returnToMap();
        playRound();
    }

    // Players run by the real clock.
    void watchVideo() {
        openStage(kVideoStage);
        pupil.tap("开始闯关");
        awaitScene<KnowledgeScene>();
        for (const Stopwatch watch(Stopwatch::Kind::Wall); watch.elapsed() < 4000; usleep(16'000)) pupil.step();
        returnToMap();
    }

    // Each screen is drawn once a round, which is enough to bring its textures to the driver.
    void playRounds(int count) {
        betweenFrames = nullptr;
        for (int round = 0; round < count; ++round) playRound();
    }

private:
    void playRound() {
        startStage(kPlainStage);
        draw();
        finishExercise();
        draw();
        returnToMap();
        draw();
    }
};

}  // namespace

void measureMemory(Report& report) {
    MemoryTour tour;
    tour.walkMainRoad(report);
    tour.watchVideo();
    report.add({"peak_mib", mebibytes("VmHWM"), 250, "resident on the main road, with a video and the GL driver"});

    tour.playRounds(kWarmingRounds);
    const double before = mebibytes("VmRSS");
    const double heapBefore = heapInUse();
    tour.playRounds(kRounds);
    report.note(format("%.1f MiB resident before the rounds; the heap in use grew by %.2f MiB", before,
                       heapInUse() - heapBefore));
    report.add({"growth_mib", mebibytes("VmRSS") - before, 5, "over 200 rounds of map, exercise, result and back"});
}

}  // namespace qm::bench
