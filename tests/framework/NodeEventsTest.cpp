/*
 * Moves a simulated finger over a 100 x 100 node and checks which handlers run and in what order.
 * Handlers bound through the fixture append their mark to one string. Reading that string empties
 * it, so an expectation covers just what happened since the reading before.
 */
#include "engine/scene/Put.h"
#include "framework/NodeEventDispatcher.h"
#include "framework/NodeExtend.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {
namespace {

using enum NodeEvent::EventType;

class NodeEvents : public ScreenTest {
protected:
    void bind(NodeEvent::EventType type, char mark, bool swallow = false, bool acceptOutside = false) {
        NodeEventDispatcher::getInstance()->bind(
            type, [=, this](NodeEvent*) { heard_ += mark; }, node, swallow, acceptOutside);
    }
    void tap() { pupil.press(kInside).release(); }
    std::string heard() { return std::exchange(heard_, {}); }

    static constexpr Vec2 kInside{50, 50};
    Node* holder = put(Node::create()).in(stage());
    RefPtr<Node> node = put(Node::create({100, 100})).in(holder);

private:
    std::string heard_;
};

TEST_F(NodeEvents, ClickNeedsAStillFingerThatEndsInside) {
    bind(EVENT_TYPE_CLICK, 'c');
    bind(EVENT_TYPE_TOUCH_ENDED, 'e');
    // A shift of 20 still counts as a click. One of 21 does not, even if the finger returns to
    // where it began.
    pupil.press(kInside).moveTo({70, 50}).release();
    EXPECT_EQ(heard(), "ec");
    pupil.press(kInside).moveTo({71, 50}).moveTo(kInside).release();
    EXPECT_EQ(heard(), "e");
    pupil.press({95, 50}).moveTo({105, 50}).release();
    EXPECT_EQ(heard(), "e");

    // One binding that accepts touches outside opens the node to them: the end and click bindings,
    // which did not ask for it, hear this tap too.
    bind(EVENT_TYPE_TOUCH_BEGAN, 'b', false, true);
    pupil.tapAt({500, 500});
    EXPECT_EQ(heard(), "bec");
    holder->setVisible(false);
    tap();
    EXPECT_EQ(heard(), "");
}

TEST_F(NodeEvents, DoubleClickHoldsTheClickBack) {
    bind(EVENT_TYPE_CLICK, 'c');
    bind(EVENT_TYPE_DOUBLE_CLICK, 'd');
    tap();
    EXPECT_EQ(heard(), "");
    // A lone click is reported once the time for a second tap has run out, which 0.25 s covers.
    pupil.wait(0.25f);
    EXPECT_EQ(heard(), "c");
    tap();
    tap();
    pupil.wait(0.5f);
    EXPECT_EQ(heard(), "d");
}

TEST_F(NodeEvents, BindingFollowsTheNodeOnAndOffTheStage) {
    node->removeFromParent();
    bind(EVENT_TYPE_CLICK, 'c');
    // The second round shows that leaving the stage does not lose the binding.
    for (int round = 0; round < 2; ++round) {
        holder->addChild(node);
        tap();
        node->removeFromParent();
        tap();
        EXPECT_EQ(heard(), "c");
    }
}

TEST_F(NodeEvents, SwallowingOrStoppingKeepsTheTouchFromNodesBelow) {
    bind(EVENT_TYPE_TOUCH_BEGAN, 'b');
    auto* dispatcher = NodeEventDispatcher::getInstance();
    auto* cover = put(Node::create({100, 100})).in(holder);
    dispatcher->bind(
        EVENT_TYPE_CLICK, [cover](NodeEvent*) { cover->removeFromParent(); }, cover, true);
    // The cover swallows this tap and its click removes it, so the next tap reaches the node.
    tap();
    EXPECT_EQ(heard(), "");
    tap();
    EXPECT_EQ(heard(), "b");

    dispatcher->bind(
        EVENT_TYPE_TOUCH_BEGAN, [](NodeEvent* event) { event->stopPropagation = true; },
        put(Node::create({100, 100})).in(holder));
    tap();
    EXPECT_EQ(heard(), "");
}

TEST_F(NodeEvents, DeepSearchTakesAGrandchildBeforeALaterChild) {
    // The search goes depth first: node is the holder's first child, so what lies below it is met
    // before the holder's later child.
    auto* grandchild = put(Node::create()).named("x").tagged(4).in(node);
    put(Node::create()).named("x").tagged(4).in(holder);
    EXPECT_EQ(NodeExtend::findByName(holder, "x"), grandchild);
    EXPECT_EQ(NodeExtend::findByTag(holder, 4), grandchild);
    EXPECT_EQ(NodeExtend::findByName(holder, ""), nullptr);
}

}  // namespace
}  // namespace qm::test
