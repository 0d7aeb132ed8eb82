#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/ReferenceFrame.h"
#include "bench/Stopwatch.h"
#include "bench/Tour.h"
#include "engine/render/Damage.h"
#include "engine/render/Overdraw.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "exercise/stage/ExerciseScene.h"
#include "mall/MallPanel.h"
#include "navigation/stages/StageScene.h"

namespace qm::bench {
namespace {

using Kind = Stopwatch::Kind;

constexpr int kVisits = 4;
constexpr int kFrames = 10;

// Milliseconds; each is the best of the visits.
struct ScreenTimes {
    Best repainted;  // the mean frame with every pixel painted, in processor time
    Best ordinary;   // the same with only the changes painted, as the app runs
    Best batching;   // the mean frame without GL
    Best opening;    // the slowest frame of the opening, by the wall clock
};

void step() {
    Stage::getInstance()->step(test::Pupil::kFrame);
}

// The steps of a frame that make no GL call. Only the painter has opacity maps, so overdraw is judged without them.
double timeBatching() {
    const Stage* stage = Stage::getInstance();
    Renderer renderer;
    DrawList previous;
    return meanTime(Kind::Thread, kFrames, [&] {
        step();
        renderer.begin(stage->frameSize(), stage->viewport(), stage->windowSize());
        stage->root()->visit(renderer, {});
        const DrawList& list = renderer.end();
        const auto areas = damagedAreas(previous, list);
        if (areas.empty()) return;
        withoutOverdraw(list, areas, [](const Texture&) { return nullptr; });
        previous = list;
    });
}

class FrameTour : Tour {
public:
    std::map<std::string, ScreenTimes> screens;
    Best reference;

    void visitScreens() {
        pupil.tap("menu");
        visit("mall", "menu_container > mall", [this] { awaitPanel<MallPanel>(); });
        pupil.back();
        openProduct("小学数学");
        visit("stage map", "认识分数", [this] { awaitScene<StageScene>(); });
        visit("ranking board", "clan", [this] { pupil.waitFor("row_9008"); });
        returnToMap();
        openStage(kPlainStage);
        visit("exercise", "开始闯关", [this] { awaitScene<ExerciseScene>(); });
        finishExercise();
        returnToMap();
        pupil.back().wait(1).back();
        awaitNavigation();
    }

private:
    void visit(const std::string& name, const std::string& button, const std::function<void()>& awaitScreen) {
        ScreenTimes& times = screens[name];
        pupil.wait(1.5f);
        times.opening.offer(slowestFrameOf(button, awaitScreen));
        pupil.wait(2);
        times.repainted.offer(timeRepaints());
        times.ordinary.offer(meanTime(Kind::Process, kFrames, [] { step(), draw(); }));
        times.batching.offer(timeBatching());

        ReferenceFrame frame;
        reference.offer(meanTime(Kind::Process, kFrames, [&] { frame.draw(); }));
    }

    // From the tap to half a second after the screen has entered. The pupil's own looking is counted too.
    double slowestFrameOf(const std::string& button, const std::function<void()>& awaitScreen) {
        draw();
        double slowest = 0;
        Stopwatch watch(Kind::Wall);
        betweenFrames = [&] {
            draw();
            slowest = std::max(slowest, std::exchange(watch, Stopwatch(Kind::Wall)).elapsed());
        };
        pupil.tap(button);
        awaitScreen();
        pupil.wait(0.5f);
        betweenFrames = nullptr;
        return slowest;
    }

    // The painter skips what has not changed, so an empty frame, which is not timed, goes before each.
    double timeRepaints() {
        double total = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            stage()->setVisible(false);
            draw();
            stage()->setVisible(true);
            total += meanTime(Kind::Process, 1, [] { step(), draw(); });
        }
        return total / kFrames;
    }
};

}  // namespace

void measureFrames(Report& report) {
    FrameTour tour;
    // The first visit fills the cache.
    tour.visitScreens();
    tour.screens.clear();
    for (int visit = 0; visit < kVisits; ++visit) tour.visitScreens();

    double repainted = 0, batching = 0, opening = 0;
    report.note(format("%-14s %9s %9s %9s %9s", "ms", "repainted", "ordinary", "batching", "opening"));
    for (const auto& [name, times] : tour.screens) {
        report.note(format("%-14s %9.2f %9.2f %9.3f %9.1f", name, times.repainted.value, times.ordinary.value,
                           times.batching.value, times.opening.value));
        repainted = std::max(repainted, times.repainted.value);
        batching = std::max(batching, times.batching.value);
        opening = std::max(opening, times.opening.value);
    }
    report.note(format("%-14s %9.2f", "reference", tour.reference.value));
    report.add(
        {"frame_ratio", repainted / tour.reference.value, 1.5, "slowest full repaint, over the reference frame"});
    report.add({"frame_cpu_ms", batching, 1, "slowest update and batching, without GL"});
    report.add({"screen_open_ms", opening, 50, "slowest frame while a screen opens from the cache"});
}

}  // namespace qm::bench
