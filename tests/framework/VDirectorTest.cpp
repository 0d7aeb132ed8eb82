/*
 * Checks which hooks run, and in what order, when the director starts, replaces, pops, reloads or
 * finishes screens, also when it is asked to from inside a hook. All probes write into one story,
 * so the order between screens is compared as well as that within one. Further tests cover the
 * routing of keys, leaving the app and toasts.
 */
#include "engine/scene/Stage.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"
#include "tests/framework/ProbeScreens.h"

namespace qm::test {
namespace {

using Director = ProbeTest;

TEST_F(Director, ReplacesAndPopsWithoutFinishingCoveredScenesAgain) {
    for (const char* name : {"A", "B", "C"}) startedScene(name);
    director->startScene(scene("D"), START_REPLACE);
    // A and B are covered and add nothing: the story holds just the scene that leaves and the one
    // that comes.
    EXPECT_EQ(story(), "C.exit2 D.load2 D.enter");
    EXPECT_EQ(director->getSceneIndexByName("D"), 2);

    // Index 1 is B's place. D exits from the top, B goes without a second exit, and E then stands
    // directly on A, which makes two.
    director->replaceAndPopTo(scene("E"), 1);
    EXPECT_EQ(story(), "D.exit1 E.load0 E.enter");
    EXPECT_EQ(director->getStackSize(), 2);
    EXPECT_EQ(director->getSceneByName("B"), nullptr);
    // A name that is not on the stack gives 0, as the bottom scene does; getSceneByName tells the
    // two apart.
    EXPECT_EQ(director->getSceneIndexByName("B"), 0);
}

TEST_F(Director, ScenesPushedTogetherStartWhenUncovered) {
    director->startMultiScene({scene("A"), scene("B")});
    // A was pushed but not loaded. It loads for the first time here, with the method of a return.
    pupil.back();
    EXPECT_EQ(story(), "B.load0 B.enter B.exit1 A.load1 A.enter");
    EXPECT_TRUE(director->getCurrentScene()->popData.isNull());
}

TEST_F(Director, PopSceneToKeepsOrClosesPanels) {
    const auto a = startedScene("A");
    startedPanel("P");
    startedScene("B");
    startedScene("C");
    // An index beyond the stack changes nothing, so the story begins with the next call.
    director->popSceneTo(5, false, false);
    // P, left open on A, returns after it. The later call with both flags set brings A back
    // without P.
    director->popSceneTo(a);
    EXPECT_EQ(story(), "C.exit1 A.load1 A.enter P.load1 P.enter");

    startedScene("B");
    director->popSceneTo(0, true, true);
    EXPECT_EQ(story(), "B.exit1 A.load1 A.enter");
}

TEST_F(Director, PopSceneToTheTopInsideAHookFinishesBeforeItStarts) {
    const auto a = scene("A");
    a->onEnter = [&] {
        // Without this test A would pop to itself again on each return and not come to rest.
        if (!a->isReturning()) director->popSceneTo(a);
    };
    director->startScene(a);
    EXPECT_EQ(story(), "A.load0 A.enter A.exit1 A.load1 A.enter");
    EXPECT_TRUE(a->root && a->root->isOnStage());
}

TEST_F(Director, ReloadRebuildsInPlaceWithItsTag) {
    const auto a = startedScene("A");
    startedPanel("P");
    // The open panel is finished first, which uncovers A; after that A itself exits and loads
    // again.
    director->reloadCurrentScene("grade", true);
    EXPECT_EQ(story(), "P.exit1 A.discover A.exit2 A.load2 A.enter");
    EXPECT_EQ(a->intent["reload_scene_tag"], "grade");
}

TEST_F(Director, SceneStartedFromWillExitIsNeitherRestartedNorLeftShowing) {
    startedScene("A");
    const auto b = startedScene("B");
    const auto c = scene("C");
    // B is already leaving when its hook starts C, so A, which lies below, must not load in
    // between.
    b->onExit = [&] { director->startScene(c); };
    b->finish();
    EXPECT_EQ(story(), "B.exit1 C.load0 C.enter");

    c->onExit = [&] { director->startScene(scene("D")); };
    director->startScene(scene("E"));
    EXPECT_EQ(story(), "C.exit0 D.load0 D.enter D.exit0 E.load0 E.enter");
}

TEST_F(Director, KeysGoToGlobalListenersThenThePanelThenTheScene) {
    std::string heard;
    const auto listener = [&](std::string who, int consumes) {
        // The comma writes the key down first and then returns whether this listener consumes it.
        return [&, who, consumes](int key) { return heard += who + std::to_string(key) + " ", key == consumes; };
    };
    director->appFinishLoading();  // A second time, as after a style reload.
    startedScene("A")->keyPress = listener("scene", 0);
    startedPanel("P")->keyPress = listener("panel", KEY_DPAD_UP);
    director->addKeyPressListener(listener("global", KEY_BACK), this);

    // Enter is consumed by nobody and passes all three, Up stops at the panel, and back stops at
    // the global listener.
    pupil.key(Key::Enter).key(Key::Up).back();
    EXPECT_EQ(std::exchange(heard, {}), "global163 panel163 scene163 global161 panel161 global6 ");

    director->removeKeyPressListener(this);
    pupil.back();
    EXPECT_EQ(heard, "panel6 ");
    EXPECT_EQ(story(), "P.exit1 A.discover");
}

TEST_F(Director, LeavingTakesTwoPressesCloseTogether) {
    int prompts = 0, offers = 0, flushes = 0;
    director->hooks.showExitPrompt = [&](const std::string&) { ++prompts; };
    director->hooks.flushBeforeExit = [&] { ++flushes; };
    VMessage::getInstance()->addListener(
        "back_exit", [&](const Json&) { return ++offers, true; }, this);
    startedScene("A");

    // The second press comes 1.6 s after the first, too late, and prompts afresh. The third
    // follows it after 1 s and leaves.
    pupil.back().wait(1.6f).back().wait(1);
    EXPECT_EQ(std::tuple(prompts, offers, flushes), std::tuple(2, 2, 0));
    pupil.back();
    EXPECT_EQ(flushes, 1);
    EXPECT_FALSE(Stage::getInstance()->hasEnded());
    advance(0.15f);
    EXPECT_TRUE(Stage::getInstance()->hasEnded());
}

TEST_F(Director, DirectEndLeavesWithTheLastScene) {
    director->setDirectEnd(true);
    // The last scene ends the stage without an exit hook, hence the empty story.
    startedScene("A")->finish();
    advance(0.15f);
    EXPECT_EQ(story(), "");
    EXPECT_TRUE(Stage::getInstance()->hasEnded());
}

TEST_F(Director, DirectEndHearsOnlyTheTopScene) {
    director->setDirectEnd(true);
    const auto a = startedScene("A");
    const auto b = startedScene("B");
    // A is covered by B, so its finish is ignored.
    a->finish();
    b->finish();
    EXPECT_EQ(story(), "B.exit1 A.load1 A.enter");

    // B's late callbacks: B is off the stack, and A is the only scene left.
    b->finish();
    director->finishScene(b.get());
    advance(0.15f);
    EXPECT_EQ(story(), "");
    EXPECT_FALSE(Stage::getInstance()->hasEnded());
    EXPECT_EQ(director->getCurrentScene(), a.get());

    a->finish();
    advance(0.15f);
    EXPECT_TRUE(Stage::getInstance()->hasEnded());
}

TEST_F(Director, ADirectEndQueuedBehindAnotherFinishHearsOnlyTheTopScene) {
    director->setDirectEnd(true);
    const auto a = startedScene("A");
    const auto b = scene("B");
    // Both finishes are asked for while B is still on top, so both are queued; by the second one's turn A is on top.
    b->onEnter = [&] {
        director->finishScene(b.get());
        director->finishScene(b.get());
    };
    director->startScene(b);
    advance(0.15f);
    EXPECT_EQ(story(), "A.exit0 B.load0 B.enter B.exit1 A.load1 A.enter");
    EXPECT_FALSE(Stage::getInstance()->hasEnded());
    EXPECT_EQ(director->getCurrentScene(), a.get());
}

TEST_F(Director, ToastEventsCarryTextOnly) {
    std::string toasted;
    director->hooks.makeToast = [&](const std::string& text, int type) {
        toasted += text + std::to_string(type);
        return nullptr;
    };
    VEventDispatcher::getInstance()->dispatchEvent("message", "good");
    VEventDispatcher::getInstance()->dispatchEvent("message_error", 7);
    // Reads as "good" with type 0, then an empty text with type 1, as the number 7 is not text.
    EXPECT_EQ(toasted, "good01");
}

}  // namespace
}  // namespace qm::test
