#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "tests/support/SteppedClock.h"

namespace qm::test {

// Uses the app as a child would: looks at what is on the screen and touches it, through the real touch path.
//
// A `what` is a node's name or the text that it shows (failing both, a part of that text); "list > 第一章"
// looks only inside the first. Whatever waits steps frames until its condition holds. If that never happens it
// ends the test, says what was on screen, and saves the picture build/gallery/failed/TEST.png.
class Pupil {
public:
    static constexpr float kFrame = 1.f / 60;
    static constexpr float kPatience = 20;  // seconds of the app's time

    explicit Pupil(SteppedClock& clock) : clock_(clock) {}

    // Whether worker threads are at work. The app's time stands still meanwhile, so that a journey runs the
    // same on a slow machine; only work that is held up for long lets it move on.
    std::function<bool()> isWorkPending;
    // How often held-back work has been let go. When that changes, the app's time stands still again until the
    // work that was held up is done, so that what it brings comes in at the same moment on any machine.
    std::function<int()> releasesOfHeldWork;

    // --- Time.
    Pupil& step(int frames = 1);
    Pupil& wait(float seconds);
    Pupil& waitUntil(const std::function<bool()>& condition, const std::string& description = "a condition",
                     float patience = kPatience);
    Pupil& waitFor(const std::string& what, float patience = kPatience);
    Pupil& waitUntilGone(const std::string& what, float patience = kPatience);

    // --- Looking. Hidden, transparent, clipped and off-screen nodes are not seen; covered ones are.
    bool sees(const std::string& what) const { return !findAll(what).empty(); }
    // Topmost first.
    std::vector<Node*> findAll(const std::string& what) const;
    // Waits for it.
    Node* look(const std::string& what);
    template <class T>
    T* look(const std::string& what) {
        auto* node = dynamic_cast<T*>(look(what));
        if (!node) giveUp("\"" + what + "\" is of another class");
        return node;
    }
    // A point of the part of it in view, at `fraction` of that part's width and height from its lower left corner:
    // {0.5, 0.5} is the middle, where a finger aims at it. Waits for it.
    Vec2 pointIn(const std::string& what, Vec2 fraction = {0.5f, 0.5f});
    // All the text shown in it, in drawing order.
    std::string read(const std::string& what);
    // The names and texts on screen.
    std::string describeScreen() const;

    // --- Touching. `tap` waits until the thing holds still and no overlay is in the way.
    Pupil& tap(const std::string& what);
    Pupil& tap(Node* node);
    Pupil& tapAt(Vec2 point);
    Pupil& drag(Vec2 from, Vec2 to, float seconds = 0.3f);
    Pupil& drag(const std::string& what, Vec2 by, float seconds = 0.3f);
    // Draws one stroke through the points.
    Pupil& trace(const std::vector<Vec2>& points, float unitsPerSecond = 900);
    // Draws one stroke along the points as a finger does: it rounds the corners, sways from side to side by up to
    // `sway` units and trembles by a few more, and comes down and lifts on the first and last points, give or take
    // the tremble. The same points make the same stroke.
    Pupil& drawAlong(const std::vector<Vec2>& points, float sway = 14, float unitsPerSecond = 900);
    Pupil& dragTwoFingers(Vec2 from, Vec2 to, float seconds = 0.3f);
    // Drags the list that holds it until it is in view.
    Pupil& scrollTo(const std::string& what);
    Pupil& press(Vec2 point);
    Pupil& moveTo(Vec2 point, float seconds = kFrame);
    Pupil& release();

    // --- Keys. `type` goes to the text field that has the input method.
    Pupil& type(const std::string& text);
    Pupil& erase(int characters = 1);
    Pupil& key(Key key);
    Pupil& back() { return key(Key::Back); }

    // --- Pictures. `picture` writes build/gallery/NAME.png.
    Image picture(const std::string& name);
    // The colour drawn at a point of the world.
    Color colorAt(Vec2 point) const;
    // The colours drawn at the points of a grid over a part of the world, its edges included.
    std::vector<Color> colorsIn(const Rect& area, int across = 8, int down = 4) const;

private:
    [[noreturn]] void giveUp(const std::string& reason);
    // False when the work is held up.
    bool letWorkFinish();
    bool tryToTap(Node& node);

    SteppedClock& clock_;
    Vec2 finger_;
    bool workIsHeldUp_ = false;
    int releasesSeen_ = 0;
};

}  // namespace qm::test
