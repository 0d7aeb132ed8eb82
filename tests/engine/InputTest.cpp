/*
 * Sends touches through the input singleton to listeners on scene nodes and checks who hears them
 * and in what order. Most tests hang lettered listeners on the stage, tap one point and compare
 * the log; the multi-touch test feeds several fingers itself.
 */
#include "engine/input/Input.h"
#include "engine/scene/Put.h"
#include "tests/support/Sandbox.h"

namespace qm::test {
namespace {

// Each listener logs its letter: upper case when the touch begins, lower case when it ends.
class Touches : public Sandbox {
protected:
    Node* addListener(char letter, Node* parent, int z = 0, bool swallows = false) {
        auto* node = put(Node::create()).z(z).in(parent);
        auto* listener = node->addTouchListener(swallows);
        // The comma logs the letter and then returns true, which claims the touch, so that its end
        // is delivered too.
        listener->onBegan = [this, letter](Touch&) { return log += letter, true; };
        listener->onEnded = [this, letter](Touch&) { log += static_cast<char>(std::tolower(letter)); };
        return node;
    }
    std::string tap() {
        Input::getInstance()->touch(TouchPhase::Began, {5, 5});
        Input::getInstance()->touch(TouchPhase::Ended, {5, 5});
        // Hands the log over and empties it, so each tap is read by itself.
        return std::exchange(log, {});
    }

    std::string log;
};

TEST_F(Touches, GoFromTheTopUntilSwallowed) {
    auto* bottom = addListener('A', stage());
    auto* parent = addListener('B', stage());
    addListener('C', parent, -1, true);
    addListener('D', parent)->setVisible(false);
    // D is hidden but still hears, ahead of its parent B. C lies below B because of its negative
    // z, and swallows the touch before A.
    EXPECT_EQ(tap(), "DBCdbc");

    // The global z puts A ahead of the whole branch, before C can swallow.
    bottom->setGlobalZ(1);
    EXPECT_EQ(tap(), "ADBCadbc");

    // Pausing the parent silences its children C and D as well.
    parent->setTouchPaused(true);
    EXPECT_EQ(tap(), "Aa");
}

TEST_F(Touches, AListenerRemovedDuringDispatchHearsNoMore) {
    auto* lower = addListener('A', stage());
    auto* upper = put(Node::create()).in(stage());
    auto* listener = upper->addTouchListener();
    listener->onBegan = [](Touch&) { return true; };
    // Both nodes heard the touch begin. The upper one hears the end first and removes the lower,
    // so no 'a' is logged; N, added meanwhile, hears nothing until the next tap.
    listener->onEnded = [&](Touch&) {
        lower->removeFromParent();
        upper->removeFromParent();
        addListener('N', stage());
    };
    EXPECT_EQ(tap(), "A");
    EXPECT_EQ(tap(), "Nn");
}

TEST_F(Touches, MultiTouchListenersGetWhatNobodySwallowed) {
    // Finger 0, at x = 50, is claimed and swallowed here; 1 and 2, at 500 and 600, are declined
    // and reach the multi-touch listener.
    stage()->addTouchListener(true)->onBegan = [](Touch& touch) { return touch.location.x < 100; };
    std::vector<int> moved;
    stage()->addMultiTouchListener()->onMoved = [&](std::span<const Touch> touches) {
        for (const auto& touch : touches) moved.push_back(touch.id);
    };
    const Input::Finger fingers[] = {{0, {50, 0}}, {1, {500, 0}}, {2, {600, 0}}};
    Input::getInstance()->touch(TouchPhase::Began, fingers);
    Input::getInstance()->touch(TouchPhase::Moved, fingers);
    EXPECT_EQ(moved, (std::vector{1, 2}));
}

}  // namespace
}  // namespace qm::test
