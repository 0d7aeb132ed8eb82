/*
 * Runs the app frame by frame on a stepped clock and feeds it touches and keys through Input. App
 * time moves in step(), which first gives worker threads the chance to finish; waitUntil() repeats
 * it until a condition holds or giveUp() throws. Searches walk the visible nodes of the scene,
 * then drop those that are clipped, transparent or off screen. Strokes and drags of one finger are
 * built from press(), moveTo() and release(), which share finger_, the last place touched.
 */
#include "tests/support/Pupil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <thread>

#include "base/Text.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "engine/widgets/TextField.h"
#include "hosts/desktop/BuildPaths.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;
using RealTime = std::chrono::steady_clock;

// Sanitized work that is merely slow must not pass for held up, nor for hung on a busy machine.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto kHeldUpAfter = 8s;
constexpr auto kLongestRealWait = 180s;
#else
constexpr auto kHeldUpAfter = 1500ms;
constexpr auto kLongestRealWait = 60s;
#endif

Node& stageRoot() {
    return *Stage::getInstance()->root();
}

// Parents come before their children, and a hidden node takes its whole subtree out. The starting
// node itself is not included.
void collectShown(Node& node, std::vector<Node*>& shown) {
    for (const auto& child : node.children()) {
        if (!child->isVisible()) continue;
        shown.push_back(child);
        collectShown(*child, shown);
    }
}

// In drawing order.
std::vector<Node*> shownIn(Node& scope) {
    std::vector<Node*> shown;
    collectShown(scope, shown);
    return shown;
}

// The part of the node that the screen and the clipping ancestors leave; nothing when it is out of view.
std::optional<Rect> partInView(const Node& node) {
    Rect part = node.worldBounds();
    // Narrows `part` to the frame and tells whether enough is left. A node with area must keep at
    // least one unit each way: a button with half a unit of its width inside is out of view. A
    // node without area only has to touch the frame.
    const auto cutTo = [&part](const Rect& frame) {
        const bool hadArea = !part.empty();
        const bool touches = part.intersects(frame);
        part = part.intersection(frame);
        return touches && (!hadArea || std::min(part.width, part.height) >= 1);
    };
    for (const Node* above = node.parent(); above; above = above->parent()) {
        if (above->clipsChildren() && !cutTo(above->worldBounds())) return std::nullopt;
    }
    return cutTo({{}, windowSize()}) ? std::optional(part) : std::nullopt;
}

bool isSeen(const Node& node) {
    const Transform toWorld = node.toWorldTransform();
    // A zero determinant means that the node is squashed to a line or a point: scaled by 0 across
    // and 1 down, it gives 0 * 1 == 0 * 0.
    const bool collapsed = toWorld.a * toWorld.d == toWorld.b * toWorld.c;
    return node.displayedOpacity() > 0 && !collapsed && partInView(node);
}

// Topmost first, in view or not.
std::vector<Node*> matchesIn(Node& scope, const std::string& what) {
    // Splits at the first arrow and searches the rest inside each match of the outer part, so "a >
    // b > c" nests by recursion. Exact or partial is decided anew within each of these.
    if (const auto arrow = what.find(" > "); arrow != std::string::npos) {
        std::vector<Node*> matches;
        for (Node* inner : matchesIn(scope, what.substr(0, arrow))) {
            std::ranges::copy(matchesIn(*inner, what.substr(arrow + 3)), std::back_inserter(matches));
        }
        return matches;
    }
    std::vector<Node*> exact;
    std::vector<Node*> partial;
    for (Node* node : shownIn(scope)) {
        const std::string text = node->visibleText();
        if (node->name() == what || text == what) {
            exact.push_back(node);
        } else if (text.find(what) != std::string::npos) {
            partial.push_back(node);
        }
    }
    // Partial matches count only when there is no exact one: with "1" and "10" on screen, "1"
    // finds just the first. Reversing the drawing order puts the topmost in front.
    auto& matches = exact.empty() ? partial : exact;
    return {matches.rbegin(), matches.rend()};
}

// A node counts as within itself.
bool isWithin(const Node* node, const Node* ancestor) {
    while (node && node != ancestor) node = node->parent();
    return node != nullptr;
}

// A claimant that has nothing to do with the node and spans the screen (or has no size at all) is an overlay.
bool isOverlayOver(const Node& claimant, const Node& node) {
    if (isWithin(&claimant, &node) || isWithin(&node, &claimant)) return false;
    const bool swallows = std::ranges::any_of(claimant.touchListeners(), [](const auto& listener) {
        const auto* single = dynamic_cast<TouchListener*>(listener.get());
        return single && single->swallows;
    });
    const Size size = claimant.worldBounds().size();
    return swallows && (size.empty() || (size.width >= windowSize().width && size.height >= windowSize().height));
}

std::string galleryDirectory() {
    // Each size gets a directory of its own, so that its pictures do not overwrite another's.
    // Callers append names directly and rely on the final slash.
    const char* size = std::getenv("QM_TEST_SIZE");
    return buildPaths::source() + "/build/gallery" + (size ? std::string("-") + size : "") + "/";
}

}  // namespace

Pupil& Pupil::step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        // The result is ignored on purpose: when work is held up, the frame runs all the same. The
        // clock moves before the stage does, so that code run in the frame reads the new time.
        letWorkFinish();
        clock_.advance(kFrame);
        Stage::getInstance()->step(kFrame);
    }
    return *this;
}

bool Pupil::letWorkFinish() {
    // A new release ends the held-up state, which gives the work the full kHeldUpAfter again.
    if (const int releases = releasesOfHeldWork ? releasesOfHeldWork() : 0; releases != releasesSeen_) {
        releasesSeen_ = releases;
        workIsHeldUp_ = false;
    }
    const auto since = RealTime::now();
    while (isWorkPending && isWorkPending()) {
        std::this_thread::sleep_for(300us);
        // Once set, this lasts across calls, so later frames lose one short sleep each rather than
        // the whole of kHeldUpAfter.
        workIsHeldUp_ = workIsHeldUp_ || RealTime::now() - since > kHeldUpAfter;
        if (workIsHeldUp_) return false;
        // A frame of no length: the stage runs, but app time stands still.
        Stage::getInstance()->step(0);
    }
    workIsHeldUp_ = false;
    return true;
}

Pupil& Pupil::wait(float seconds) {
    // The hundredth keeps float rounding from adding a frame: half a second is 30 frames even if
    // the division gives 30.000002, while 0.51 seconds, 30.6 frames, still rounds up to 31.
    return step(static_cast<int>(std::ceil(seconds / kFrame - 0.01f)));
}

Pupil& Pupil::waitUntil(const std::function<bool()>& condition, const std::string& description, float patience) {
    const auto since = RealTime::now();
    // The condition is tested before any frame runs, so a wait for what already holds costs no
    // time.
    for (float waited = 0; !condition(); step()) {
        // Frames that run while work is held up do not use up patience, as the thing awaited may
        // depend on that work. Real time since the start of the wait bounds that case.
        if (!workIsHeldUp_) waited += kFrame;
        if (waited > patience || (workIsHeldUp_ && RealTime::now() - since > kLongestRealWait)) {
            giveUp("waited in vain for " + description);
        }
    }
    return *this;
}

Pupil& Pupil::waitFor(const std::string& what, float patience) {
    return waitUntil([&] { return sees(what); }, "\"" + what + "\"", patience);
}

Pupil& Pupil::waitUntilGone(const std::string& what, float patience) {
    return waitUntil([&] { return !sees(what); }, "\"" + what + "\" to go", patience);
}

void Pupil::giveUp(const std::string& reason) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parametrised tests have names such as "Name/0", whose slash would otherwise become a
    // directory.
    picture("failed/" + replaceAll(test ? test->name() : "unknown", "/", "-"));
    throw std::runtime_error("The pupil " + reason + ". On screen: " + describeScreen());
}

std::vector<Node*> Pupil::findAll(const std::string& what) const {
    auto nodes = matchesIn(stageRoot(), what);
    // Exact or partial has been settled by now, so an exact match out of view still keeps the
    // partial ones from being found.
    std::erase_if(nodes, [](const Node* node) { return !isSeen(*node); });
    return nodes;
}

Node* Pupil::look(const std::string& what) {
    // No frame runs between the end of the wait and this search, so front() has a node to return.
    return waitFor(what).findAll(what).front();
}

Vec2 Pupil::pointIn(const std::string& what, Vec2 fraction) {
    // What it finds is in view.
    const Rect part = *partInView(*look(what));
    return part.origin() + Vec2{part.width * fraction.x, part.height * fraction.y};
}

std::string Pupil::read(const std::string& what) {
    // A node with text of its own answers for its whole subtree; the children are read only when
    // it has none.
    const std::function<std::string(const Node&)> textOf = [&](const Node& node) {
        std::string text = node.visibleText();
        if (!text.empty()) return text;
        for (const auto& child : node.children()) text += child->isVisible() ? textOf(*child) : "";
        return text;
    };
    return textOf(*look(what));
}

std::string Pupil::describeScreen() const {
    std::vector<std::string> words;
    for (const Node* node : shownIn(stageRoot())) {
        const std::string text = node->visibleText();
        const std::string word = node->name() + (text.empty() ? "" : "「" + text + "」");
        if (!word.empty() && isSeen(*node) && std::ranges::find(words, word) == words.end()) words.push_back(word);
    }
    return join(words, " ");
}

Pupil& Pupil::tap(const std::string& what) {
    const auto tapped = [&] {
        const auto found = findAll(what);
        // The references keep the nodes alive, since tryToTap() runs frames in which the app may
        // remove them. The topmost is tried first, and the first to take the tap ends the search.
        return std::ranges::any_of(std::vector<RefPtr<Node>>(found.begin(), found.end()),
                                   [this](const RefPtr<Node>& node) { return tryToTap(*node); });
    };
    return waitUntil(tapped, "a chance to tap \"" + what + "\"");
}

Pupil& Pupil::tap(Node* node) {
    if (!node) giveUp("was asked to tap a node that is not there");
    const RefPtr<Node> held = node;
    return waitUntil([&] { return tryToTap(*held); }, "a chance to tap \"" + node->name() + "\"");
}

bool Pupil::tryToTap(Node& node) {
    // Bobbing and pulsing are slower than this; sliding in is faster.
    constexpr float kStillWithin = 3;
    // Bounds one frame apart show whether the node holds still. The limit of 3 units a frame is
    // 180 units a second.
    const Rect before = node.worldBounds();
    step();
    const Rect now = node.worldBounds();
    const float change = std::max(before.center().distanceTo(now.center()), std::abs(now.width - before.width));
    if (change > kStillWithin || !node.isOnStage() || !node.isShown() || !isSeen(node)) return false;

    finger_ = partInView(node)->center();
    auto* input = Input::getInstance();
    input->touch(TouchPhase::Began, finger_);
    // Who claims a touch shows only once it has begun. If an overlay has it, the touch is
    // cancelled rather than ended, and the caller's wait tries again. The stage is checked once
    // more because the touch itself may have removed the node.
    const auto claimants = input->claimants(0);
    if (!claimants.empty() && node.isOnStage() && isOverlayOver(*claimants.back(), node)) {
        input->cancelTouches();
        return false;
    }
    step().release();
    return true;
}

Pupil& Pupil::tapAt(Vec2 point) {
    return press(point).release();
}

Pupil& Pupil::press(Vec2 point) {
    Input::getInstance()->touch(TouchPhase::Began, finger_ = point);
    return step();
}

Pupil& Pupil::moveTo(Vec2 point, float seconds) {
    const Vec2 from = finger_;
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    for (int frame = 1; frame <= frames; ++frame) {
        // The last frame takes the point itself, so that rounding cannot leave the finger beside
        // it. The default of 0.3 seconds for a drag makes 18 moves.
        finger_ = frame == frames ? point : from + (point - from) * frame / frames;
        Input::getInstance()->touch(TouchPhase::Moved, finger_);
        step();
    }
    return *this;
}

Pupil& Pupil::release() {
    Input::getInstance()->touch(TouchPhase::Ended, finger_);
    return step();
}

Pupil& Pupil::drag(Vec2 from, Vec2 to, float seconds) {
    return press(from).moveTo(to, seconds).release();
}

Pupil& Pupil::drag(const std::string& what, Vec2 by, float seconds) {
    const Vec2 from = pointIn(what);
    return drag(from, from + by, seconds);
}

Pupil& Pupil::trace(const std::vector<Vec2>& points, float unitsPerSecond) {
    press(points.at(0));
    // finger_ is where the last leg ended, so each leg gets the time its length needs: 450 units
    // at 900 a second take 30 frames.
    for (const Vec2 point : std::span(points).subspan(1)) moveTo(point, finger_.distanceTo(point) / unitsPerSecond);
    return release();
}

Pupil& Pupil::drawAlong(const std::vector<Vec2>& points, float sway, float unitsPerSecond) {
    constexpr float kTremble = 5;
    // Corners rounded twice over, the ends kept.
    std::vector<Vec2> curve = points;
    for (int pass = 0; pass < 2 && curve.size() > 2; ++pass) {
        std::vector<Vec2> rounder{curve.front()};
        // Each leg gives way to its quarter points. A corner (0,0), (100,0), (100,100) becomes
        // (0,0), (25,0), (75,0), (100,25), (100,75), (100,100) after one pass. A stroke of two
        // points has no corner and stays as it is.
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            rounder.push_back(curve[i] * 0.75f + curve[i + 1] * 0.25f);
            rounder.push_back(curve[i] * 0.25f + curve[i + 1] * 0.75f);
        }
        rounder.push_back(curve.back());
        curve = std::move(rounder);
    }
    float length = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) length += curve[i - 1].distanceTo(curve[i]);

    std::uint32_t seed = 12345;
    // A generator with a fixed seed, so that the same points give the same stroke. Its upper 24
    // bits are scaled to between -5 and just under 5; the unsigned product wraps by design.
    const auto tremble = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return kTremble * (static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2 - 1);
    };
    const float stride = unitsPerSecond * kFrame;
    float along = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const Vec2 from = curve[i - 1];
        const Vec2 leg = curve[i] - from;
        const float legLength = leg.length();
        if (legLength <= 0) continue;
        const Vec2 side = Vec2{-leg.y, leg.x} / legLength;
        // Only the first leg starts at 0, where the finger comes down. Later ones start a stride
        // in, and those no longer than a stride add no point. At 900 units a second a stride is 15
        // units.
        for (float at = i == 1 ? 0 : stride; at < legLength; at += stride) {
            const float done = (along + at) / std::max(length, 1.f);
            // The first sine is zero at both ends and holds the stroke to its end points; the
            // second swings once every 260 units. On a line of 520 with a sway of 14, the finger
            // is about 5.4 units aside after 65.
            const float swing = sway * std::sin(done * std::numbers::pi_v<float>) *
                                std::sin(done * length / 260 * 2 * std::numbers::pi_v<float>);
            // Braces evaluate from left to right, so x draws its tremble before y, whatever the
            // compiler.
            const Vec2 finger = from + leg * (at / legLength) + side * swing + Vec2{tremble(), tremble()};
            at == 0 && i == 1 ? press(finger) : moveTo(finger);
        }
        along += legLength;
    }
    return moveTo(curve.back() + Vec2{tremble(), tremble()}).release();
}

Pupil& Pupil::dragTwoFingers(Vec2 from, Vec2 to, float seconds) {
    const auto touchWithBoth = [this](TouchPhase phase, Vec2 middle) {
        // The fingers stay 120 units apart throughout, so the gesture moves without pinching.
        constexpr Vec2 kHalfGap{60, 0};
        const Input::Finger fingers[] = {{0, middle - kHalfGap}, {1, middle + kHalfGap}};
        Input::getInstance()->touch(phase, fingers);
        step();
    };
    const int frames = std::max(1, static_cast<int>(seconds / kFrame));
    touchWithBoth(TouchPhase::Began, from);
    for (int frame = 1; frame <= frames; ++frame) touchWithBoth(TouchPhase::Moved, from + (to - from) * frame / frames);
    touchWithBoth(TouchPhase::Ended, to);
    return *this;
}

Pupil& Pupil::scrollTo(const std::string& what) {
    // This condition does the scrolling itself: each time it fails, it has made one drag. It uses
    // matchesIn() rather than findAll(), which would drop the target for being out of view.
    const auto inView = [&] {
        const auto matches = matchesIn(stageRoot(), what);
        if (matches.empty()) return false;
        const Node* list = matches.front()->parent();
        while (list && !list->clipsChildren()) list = list->parent();
        const Rect screen{{}, windowSize()};
        const Rect view = list ? list->worldBounds().intersection(screen) : screen;
        const Vec2 target = matches.front()->worldBounds().center();
        if (view.grown(-10).contains(target)) return true;

        const Vec2 gap = view.center() - target;
        // Drags along the axis that is further off in proportion to the view, by 60% of its size.
        // With a view 400 high centred at y 300 and a target at -100, the finger goes up from 180
        // to 420.
        const Vec2 by = std::abs(gap.x) / view.width > std::abs(gap.y) / view.height
                            ? Vec2{std::copysign(view.width * 0.6f, gap.x), 0}
                            : Vec2{0, std::copysign(view.height * 0.6f, gap.y)};
        // The finger rests before it lifts, so that the list does not coast.
        press(view.center() - by / 2).moveTo(view.center() + by / 2, 0.3f).moveTo(finger_, 0.3f).release().wait(0.5f);
        return false;
    };
    // waitUntil() counts one frame for each try, however many the drag took, so a patience of 1
    // allows some sixty drags.
    return waitUntil(inView, "\"" + what + "\" to scroll into view", 1);
}

Pupil& Pupil::type(const std::string& text) {
    waitUntil([] { return TextField::focused() != nullptr; }, "a text field to take the keyboard");
    TextField::focused()->insertText(text);
    return step();
}

Pupil& Pupil::erase(int characters) {
    // Unlike type(), this does not wait for a field: without one, or once the focus is lost, it
    // deletes nothing more.
    for (int i = 0; i < characters && TextField::focused(); ++i) TextField::focused()->deleteBackward();
    return step();
}

Pupil& Pupil::key(Key key) {
    Input::getInstance()->pressKey(key);
    return step();
}

Image Pupil::picture(const std::string& name) {
    Image image = Window::getInstance()->capture();
    const std::string path = galleryDirectory() + name + ".png";
    files::makeDirectories(path.substr(0, path.rfind('/')));
    // An expectation, not an exception, so that giveUp() still reaches its own message when the
    // picture cannot be saved.
    EXPECT_TRUE(image.saveToFile(path)) << "cannot save " << path << ": " << Window::getInstance()->getError();
    return image;
}

namespace {

Color colorIn(const Image& capture, Vec2 point) {
    const auto* stage = Stage::getInstance();
    const Vec2 pixel = stage->viewport().origin() + point * stage->pixelsPerUnit();
    // World y grows upwards and picture rows grow downwards. With a frame 720 high, 2 pixels a
    // unit and the viewport at 0, the point (10, 20) is column 20, row 680.
    return capture.pixelAt(static_cast<int>(pixel.x), static_cast<int>(stage->frameSize().height - pixel.y));
}

}  // namespace

Color Pupil::colorAt(Vec2 point) const {
    return colorIn(Window::getInstance()->capture(), point);
}

std::vector<Color> Pupil::colorsIn(const Rect& area, int across, int down) const {
    // One capture serves the whole grid, so all the colours come from the same moment.
    const Image capture = Window::getInstance()->capture();
    std::vector<Color> colors;
    // Both edges are included, so 8 by 4 gives 9 * 5 = 45 colours, column by column. `across` and
    // `down` must be at least 1, as they divide.
    for (int i = 0; i <= across; ++i) {
        for (int j = 0; j <= down; ++j) {
            colors.push_back(colorIn(capture, {area.x + area.width * i / across, area.y + area.height * j / down}));
        }
    }
    return colors;
}

}  // namespace qm::test
