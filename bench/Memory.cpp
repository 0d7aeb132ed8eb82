#include <GLES2/gl2.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/ProcessTree.h"
#include "bench/Stopwatch.h"
#include "bench/Tour.h"
#include "community/board/BoardPanel.h"
#include "engine/render/PixelAllocator.h"
#include "engine/render/Texture.h"
#include "mall/MallPanel.h"
#include "navigation/stages/KnowledgeScene.h"

namespace qm::bench {
namespace {

constexpr int kRounds = 200;
// Rounds in which caches fill, before growth is counted.
constexpr int kWarmingRounds = 5;

// In MiB, with the pages that large pictures hold apart from the heap. It shows a leak that still fits into pages
// freed earlier.
double heapInUse() {
    const auto heap = mallinfo2();
    return (heap.uordblks + heap.hblkhd + pixelBytesMapped()) / 1048576.0;
}

double texturesHeld() {
    return Texture::bytesHeld() / 1048576.0;
}

// A software driver keeps the textures in this process's heap, where a phone's GPU would hold them apart.
bool texturesLiveInHeap() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    return name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
}

class MemoryTour : Tour {
public:
    MemoryTour() : tree_(serviceProcess()) {}

    // Navigation, mall, chapters, map, ranking board, exercise and result, with ten frames a second drawn.
    // Returns the peak of the process tree before the map, whose video brings in the player.
    double walkMainRoad() {
        watchFrames();
        openMenuEntry("mall");
        awaitPanel<MallPanel>();
        pupil.wait(2).back();
        const double beforeVideo = tree_.peak();
        openMap();
        pupil.tap("clan");
        awaitPanel<BoardPanel>();
        returnToMap();
        playRound();
        return beforeVideo;
    }

    // Players run by the real clock.
    void watchVideo() {
        openStage(kVideoStage);
        pupil.tap("开始闯关");
        awaitScene<KnowledgeScene>();
        for (const Stopwatch watch(Stopwatch::Kind::Wall); watch.elapsed() < 4000; usleep(16'000)) pupil.step();
        returnToMap();
    }

    double treePeak() { return tree_.peak(); }

    // The most that the library held at once on the road: its heap and its textures, each counted once.
    double ownPeak() const { return ownPeak_; }
    double heapAtOwnPeak() const { return heapAtOwnPeak_; }
    double texturesAtOwnPeak() const { return texturesAtOwnPeak_; }

    // Each screen is drawn once a round, which is enough to bring its textures to the driver.
    void playRounds(int count) {
        betweenFrames = nullptr;
        for (int round = 0; round < count; ++round) playRound();
    }

private:
    // Draws ten frames a second, and samples the memory at every frame.
    void watchFrames() {
        const bool inHeap = texturesLiveInHeap();
        betweenFrames = [this, inHeap, frames = 0]() mutable {
            const double heap = heapInUse();
            const double textures = texturesHeld();
            const double own = inHeap ? heap : heap + textures;
            if (own > ownPeak_) {
                ownPeak_ = own;
                heapAtOwnPeak_ = inHeap ? heap - std::min(heap, textures) : heap;
                texturesAtOwnPeak_ = textures;
            }
            if (++frames % 6 != 0) return;
            tree_.sample();
            draw();
        };
    }

    void playRound() {
        startStage(kPlainStage);
        draw();
        finishExercise();
        draw();
        returnToMap();
        draw();
    }

    ProcessTree tree_;
    double ownPeak_ = 0;
    double heapAtOwnPeak_ = 0;
    double texturesAtOwnPeak_ = 0;
};

}  // namespace

void measureMemory(Report& report) {
    MemoryTour tour;
    const double beforeVideo = tour.walkMainRoad();
    tour.watchVideo();
    const double peak = tour.treePeak();
    report.note(format("the library held at most %.1f MiB: %.1f in its heap and %.1f in textures", tour.ownPeak(),
                       tour.heapAtOwnPeak(), tour.texturesAtOwnPeak()));
    report.add({"peak_mib", peak, 250, "resident on the main road, with a video and the GL driver, children too"});
    report.add({"peak_before_video_mib", beforeVideo, 200, "the same, before the map's video brings in the player"});
    report.add({"own_mib", tour.ownPeak(), NAN, "heap (the in-process player's too) and textures held, at most"});

    // The painter gives the heap's free pages back in the first frame with nothing new to show, which may or may
    // not have come by either end; at both they go back first.
    tour.playRounds(kWarmingRounds);
    returnFreedHeapPages();
    const double before = mebibytes("VmRSS");
    const double heapBefore = heapInUse();
    tour.playRounds(kRounds);
    returnFreedHeapPages();
    report.note(format("%.1f MiB resident before the rounds; the heap in use grew by %.2f MiB", before,
                       heapInUse() - heapBefore));
    report.add({"growth_mib", mebibytes("VmRSS") - before, 5, "over 200 rounds of map, exercise, result and back"});
}

}  // namespace qm::bench
