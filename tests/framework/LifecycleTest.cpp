/*
 * Drives scenes, panels and fragments through their hooks and compares the story they leave, a
 * text such as "A.exit0 B.load0 B.enter" that is emptied on reading. startedScene and startedPanel
 * also leave it empty, so it begins with what the test does next. In these stories 0 marks a first
 * load or an exit under another screen, 1 a return or a finish, and 2 a replacement or a
 * fragment's removal by name. The entries cover and discover tell a screen that a panel came over
 * it or left it clear.
 */
#include "engine/scene/Put.h"
#include "framework/OwnerRelease.h"
#include "framework/StepQueue.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"
#include "tests/framework/ProbeScreens.h"

namespace qm::test {
namespace {

using Lifecycle = ProbeTest;

TEST_F(Lifecycle, StepsQueuedInAStepRunBeforeOlderOnes) {
    std::string order;
    auto* queue = StepQueue::getInstance();
    const auto first = [&] {
        // run() inside a running step does not start b at once: the step first adds its a, then b
        // and c go ahead of the waiting d.
        queue->addStep(nullptr, [&] { order += 'b'; })->addStep(nullptr, [&] { order += 'c'; })->run();
        order += 'a';
    };
    queue->addStep(nullptr, first)->addStep(nullptr, [&] { order += 'd'; })->run();
    EXPECT_EQ(order, "abcd");
}

TEST_F(Lifecycle, EntersOnlyWhenWillLoadHasReturnedAndEveryTaskEnded) {
    const auto a = scene("A");
    a->onLoad = [&] {
        // The task count falls back to zero while onLoad is still running, and that must not enter
        // the scene.
        a->increaseTask();
        a->decreaseTask();
        a->increaseTask();
        a->setLoading(Node::create());
    };
    director->startScene(a);
    EXPECT_EQ(story(), "A.load0");
    EXPECT_EQ(a->root->children().size(), 1);

    a->decreaseTask();
    EXPECT_EQ(story(), "A.enter");
    EXPECT_EQ(a->state, VSceneBase::STATE_ENTERED);
    EXPECT_TRUE(a->root->children().empty());
}

TEST_F(Lifecycle, SceneCoveredWhileLoadingEntersWhenItReturns) {
    const auto a = scene("A");
    a->onLoad = [&] {
        // This task is never ended, so A can enter on its return only if the old count no longer
        // holds it back.
        if (!a->isReturning()) a->increaseTask();
    };
    director->startScene(a);
    startedScene("B")->finishWithData({{"stars", 3}});
    EXPECT_EQ(story(), "B.exit1 A.load1 A.enter");
    EXPECT_EQ(a->popData["stars"], 3);
}

TEST_F(Lifecycle, ErrorWhileLoadingToastsAndNeverEnters) {
    std::string toasted;
    director->hooks.makeToast = [&](const std::string& text, int type) {
        toasted = text + std::to_string(type);
        return nullptr;
    };
    startedScene("A");
    const auto b = scene("B");
    b->onLoad = [&] { b->finishWithError("oops"); };
    director->startScene(b);
    // A task that ends late on a closed scene must not enter it. The test's own b keeps the object
    // alive for this call.
    b->decreaseTask();
    EXPECT_EQ(story(), "A.exit0 B.load0 B.exit1 A.load1 A.enter");
    EXPECT_EQ(toasted, "oops1");
}

TEST_F(Lifecycle, FinishingReleasesTheOwnerEverywhereInOrder) {
    using enum OwnerRelease::Stage;
    const auto a = startedScene("A");
    std::string told;
    const auto note = [&](char mark) {
        return [&, mark](const void* owner) { told += owner == a.get() ? mark : '?'; };
    };
    // Registered as i, r, c but called as r, c, i: the stage sets the order, not the registration.
    // The membership in the block below ends with that block and adds no x.
    const OwnerRelease::Membership inner(InnerFiles, note('i')), requests(Requests, note('r')),
        client(Client, note('c'));
    { const OwnerRelease::Membership gone(Files, note('x')); }
    VEventDispatcher::getInstance()->addEventListener(
        "e", [&](const Json&) { told += 'E'; }, a);
    VMessage::getInstance()->addListener(
        "m", [&](const Json&) { return told += 'M', true; }, a);

    // Being covered by B is enough to release A here. Its two listeners are gone as well, so the
    // dispatches below add neither E nor M.
    startedScene("B");
    VEventDispatcher::getInstance()->dispatchEvent("e");
    VMessage::getInstance()->dispatch("m", 1);
    EXPECT_EQ(told, "rci");
    EXPECT_EQ(a->root, nullptr);
}

TEST_F(Lifecycle, PanelsStackAndHandDataDown) {
    const auto a = startedScene("A");
    const auto p = panel("P");
    const auto q = panel("Q");
    a->startPanel(p);
    a->startPanel(q);
    EXPECT_EQ(story(), "A.cover P.load0 P.enter P.exit0 Q.load0 Q.enter");

    p->finish();
    EXPECT_EQ(story(), "") << "not the top one";
    q->finishWithData({{"n", 1}});
    EXPECT_EQ(story(), "Q.exit1 P.load1 P.enter");
    EXPECT_TRUE(p->hasPopData("n"));

    const auto r = panel("R");
    // R takes P's place instead of lying on top of it, so when R finishes no panel is left and its
    // data goes to A.
    a->startPanel(r, START_REPLACE);
    r->finishWithData({{"n", 2}});
    EXPECT_EQ(story(), R"(P.exit2 R.load2 R.enter R.exit1 A.discover{"n":2})");
    EXPECT_TRUE(a->isInForground());
}

TEST_F(Lifecycle, FinishAllPanelUncoversOnlyFromASinglePanel) {
    const auto a = startedScene("A");
    startedPanel("P");
    a->finishAllPanel();
    EXPECT_EQ(story(), "P.exit1 A.discover");

    startedPanel("P");
    startedPanel("Q");
    // P had already exited when Q covered it, so Q alone exits here, and A gets no discover.
    a->finishAllPanel();
    EXPECT_EQ(story(), "Q.exit1");
    EXPECT_EQ(a->getCurrentPanel(), nullptr);
}

TEST_F(Lifecycle, TopPanelComesBackWithItsSceneUnlessTheSceneOpensAnother) {
    const auto a = startedScene("A");
    startedPanel("P");
    director->startScene(scene("B"));
    EXPECT_EQ(story(), "P.exit0 A.exit0 B.load0 B.enter");
    pupil.back();
    EXPECT_EQ(story(), "B.exit1 A.load1 A.enter P.load1 P.enter");

    startedScene("B");
    a->onEnter = [&] { a->startPanel(panel("Q")); };
    pupil.back();
    EXPECT_EQ(story(), "B.exit1 A.load1 A.enter Q.load0 Q.enter") << "P must not exit a second time";
}

TEST_F(Lifecycle, BackWhileASceneLoadsAgainDropsItsPanelQuietly) {
    const auto a = startedScene("A");
    startedPanel("P")->keyPress = [](int) { return true; };
    startedScene("B");
    a->onLoad = [&] { a->increaseTask(); };
    // The first back closes B, and the second arrives while A loads. P's keyPress would consume
    // it, but P is not back yet. P is dropped without an exit, having had one when B covered it.
    pupil.back().back();
    a->decreaseTask();
    EXPECT_EQ(story(), "B.exit1 A.load1 A.enter");
}

TEST_F(Lifecycle, TwoFinishesInOneHookCloseOneScreen) {
    startedScene("A");
    const auto b = startedScene("B");
    const auto c = scene("C");
    // If the second finish acted on whatever screen is on top by then, B would close as well.
    c->onEnter = [&] { c->finish(), c->finish(); };
    director->startScene(c);
    EXPECT_EQ(director->getCurrentScene(), b.get());

    const auto p = startedPanel("P");
    const auto q = panel("Q");
    q->onEnter = [&] { q->finish(), q->finish(); };
    b->startPanel(q);
    EXPECT_EQ(story(), "P.exit0 Q.load0 Q.enter Q.exit1 P.load1 P.enter");
}

TEST_F(Lifecycle, FragmentsFollowTheirScene) {
    const auto a = scene("A");
    const auto f = fragment("F");
    a->onLoad = [&] { a->addFragment(fragment("TooEarly")); };
    a->onEnter = [&] { a->addFragment(f), a->addFragment(fragment("G")); };
    director->startScene(a);
    EXPECT_EQ(story(), "A.load0 A.enter F.load0 F.enter G.load0 G.enter");

    // finish() on a fragment leaves no entry, and F is still there to be covered and discovered.
    f->finish();
    a->removeFragmentByName("G");
    a->startPanel(panel("P"));
    EXPECT_FALSE(f->isInForground());
    pupil.back();
    EXPECT_EQ(story(), "G.exit2 F.cover A.cover P.load0 P.enter P.exit1 F.discover A.discover");

    director->startScene(scene("B"));
    EXPECT_EQ(story(), "F.exit0 A.exit0 B.load0 B.enter");
    EXPECT_EQ(a->getFragmentByName("F"), nullptr);
}

TEST_F(Lifecycle, PanelsBlockTouchesAndFragmentsDoNot) {
    const auto a = startedScene("A");
    int touches = 0;
    // The listener sits under A's own root, so the count rises just when a tap gets through what
    // lies above.
    put(Node::create()).in(a->root)->addTouchListener()->onBegan = [&](Touch&) { return ++touches, false; };
    a->addFragment(fragment("F"));
    pupil.tapAt({10, 10});
    const auto p = startedPanel("P");
    pupil.tapAt({10, 10});
    EXPECT_EQ(touches, 1);

    a->removeAllChildren();
    EXPECT_TRUE(p->root->isOnStage());
}

TEST_F(Lifecycle, ClosedScreenLivesUntilTheFrameEnds) {
    startedScene("A");
    auto token = std::make_shared<int>();
    const std::weak_ptr<int> watched = token;
    // This is a raw pointer because a shared one held here would keep the panel alive past the
    // frame. The token moved into its onLoad dies with the panel, and the weak pointer shows when
    // that happens.
    auto* p = startedPanel("P").get();
    p->onLoad = [token = std::move(token)] {};
    p->finish();
    EXPECT_FALSE(watched.expired());
    pupil.step();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace qm::test
