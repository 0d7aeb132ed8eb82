// Playing stages, from the map to the result and back.

#include <SDL.h>

#include <algorithm>

#include "base/Text.h"
#include "data/player/Player.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "exercise/common/ExplainPanel.h"
#include "exercise/common/PaintPanel.h"
#include "exercise/stage/ExerciseScene.h"
#include "exercise/video/ExplainVideoScene.h"
#include "navigation/stages/KnowledgeScene.h"
#include "navigation/stages/StageScene.h"
#include "navigation/stages/TaskPanel.h"
#include "navigation/stages/map/StageItem.h"
#include "platform/host/HostCallbacks.h"
#include "rewards/magic/MagicExchangePanel.h"
#include "tests/support/Answering.h"
#include "tests/support/Road.h"
#include "ui/buttons/VButton.h"
#include "ui/containers/VuiScrollView.h"

namespace qm::test {
namespace {

// Plays stages through the app against the journey's service and checks both sides: what the
// screen shows and what the service was sent. Users and content are edited on the service before
// the sign-in, so that the app starts out with the changes. An edit made later is one that the app
// has not heard of, which the refused exchange relies on.
class ExerciseJourney : public Road {
protected:
    void openMap(std::initializer_list<int> unlocked = {}) {
        service.editUser([&](Json& user) {
            for (const int id : unlocked) user.at("stages").at(std::to_string(id)).at("locked") = 0;
        });
        startSignedIn();
        openProduct("小学数学");
        openChapter("认识分数");
    }

    void editStageKind(const std::string& kind, const std::string& member, const Json& value) {
        service.editContent("courses/stage_kinds", [&](Json& kinds) { kinds.at(kind).at(member) = value; });
    }

    // "r" is a right answer and "w" a wrong one.
    void answer(std::string_view verdicts) {
        for (const char verdict : verdicts) submitAnswer(verdict == 'r');
    }

    // Waits until the service holds the record, not just until the app has made it, so that what
    // follows may read the service's side.
    void awaitRecord(const std::string& type) {
        pupil.waitUntil([&] { return !service.records(type).empty(); }, "the record " + type);
    }

    // Through the desktop's own mapping of the mouse wheel, at a point of the world.
    void turnWheel(Vec2 at, float notches) {
        const Stage* stage = Stage::getInstance();
        // Goes from world units to frame pixels. The height is flipped below because SDL counts
        // the mouse from the top: in a frame 1080 high, a pixel.y of 300 becomes a mouseY of 780.
        const Vec2 pixel = stage->viewport().origin() + at * stage->pixelsPerUnit();
        SDL_Event event{.wheel = {.type = SDL_MOUSEWHEEL,
                                  .preciseY = notches,
                                  .mouseX = static_cast<int>(pixel.x),
                                  .mouseY = static_cast<int>(stage->frameSize().height - pixel.y)}};
        SDL_PushEvent(&event);
        // The pushed event only waits in SDL's queue until the window pumps it; the step then
        // gives the scene a frame to act on it.
        Window::getInstance()->pumpEvents(*app);
        pupil.step();
    }

    int count(const std::string& what) const { return static_cast<int>(pupil.findAll(what).size()); }
    static const Json& record() { return Player::me()->getExercise(); }
    static int coins() { return Player::me()->getProfile()["coins"].asInt(); }
};

TEST_F(ExerciseJourney, AStageIsPlayedFromTheMapToTheNextStage) {
    // Without items the time magic starts out empty, and tapping it leads to the exchange.
    service.editUser([](Json& user) { user.at("items") = Json::object(); });
    openMap();
    startStage(1101);
    pupil.waitFor("看图写分数").wait(1).picture("exercise-comet");
    pupil.waitUntilGone("comet").tap("task_dots");
    awaitPanel<TaskPanel>();
    pupil.back();

    // A wrong answer, and a time magic bought and spent to take it back.
    answer("w");
    EXPECT_EQ(timesPlayed("q_wrong.mp3"), 1);
    EXPECT_EQ(pupil.read("header > current"), "2");
    pupil.wait(1.2f).picture("exercise-magic-hint");
    pupil.tap("marktime_empty");
    awaitPanel<MagicExchangePanel>();
    pupil.wait(1.3f).picture("exercise-magic-exchange");
    // One magic costs 2500, so 6800 coins pay for two and "buy" is off from the start. Selling one
    // back leaves one to pay for: 6800 - 2500 = 4300 coins remain.
    EXPECT_EQ(pupil.read("magic_label"), "2");
    EXPECT_FALSE(pupil.look<VButton>("buy")->isEnabled());
    pupil.tap("sale").tap("exchange").waitFor("marktime_magic");
    EXPECT_EQ(pupil.read("marktime > number"), "1");
    EXPECT_EQ(coins(), 6800 - 2500);
    pupil.tap("marktime_magic").wait(0.6f).picture("exercise-time-magic");
    pupil.waitUntilGone("marktime_effect");
    // The magic takes the wrong answer back, so the first question is asked again and the mistake
    // does not count in the final rate.
    EXPECT_EQ(pupil.read("header > current"), "1");
    EXPECT_TRUE(pupil.sees("marktime_empty"));
    EXPECT_FALSE(pupil.sees("comet"));

    // Half an answer outlasts the knowledge video.
    tapTheBoard(pupil);
    pressKeys(pupil, "3");
    pupil.picture("exercise-typing");
    EXPECT_EQ(coveredByKeyboard(pupil, {"back", "starBg1", "starBg2", "starBg3", "prog", "submit", "draft"}),
              std::vector<std::string>{});
    // Kept to compare after the video. The 3 typed here and the 8 typed later make one right
    // answer, so a lost 3 would show in "corrects" as well.
    const Json halfTyped = questionOnScreen(pupil)->val();
    tapTheBoard(pupil);
    pupil.waitUntilGone("keyboard").tap("hint");
    awaitScene<KnowledgeScene>();
    pupil.back();
    awaitScene<ExerciseScene>();
    EXPECT_EQ(questionOnScreen(pupil)->val(), halfTyped);
    tapTheBoard(pupil);
    pupil.waitFor("keyboard");
    pressKeys(pupil, "8");
    tapWhenEnabled("submit");
    pupil.waitUntilGone("keyboard");
    EXPECT_EQ(record()["corrects"], 1);

    answer("rr");
    EXPECT_EQ(timesPlayed("q_right_with_star.mp3"), 1);
    pupil.wait(1.5f).picture("exercise-question");
    answer("wr");
    pupil.waitFor("passed").wait(7).picture("exercise-result");
    EXPECT_EQ(count("won_star"), 2);
    // Four of five: the answer typed in two goes, then right, right, wrong, right. The wrong
    // answer that was taken back is not among them.
    EXPECT_EQ(pupil.read("rate"), "80%");
    EXPECT_EQ(pupil.read("container > coins"), format("*%d", record()["coins"].asInt()));

    // The explanation's page, and the result under it, outlast its video.
    pupil.tap("explain");
    awaitPanel<ExplainPanel>();
    pupil.wait(1.3f).picture("exercise-explain");
    pupil.tap("next_page").tap("视频讲解");
    awaitScene<ExplainVideoScene>();
    pupil.back();
    awaitPanel<ExplainPanel>();
    // The video was opened from the second page, so coming back must not start the explanation
    // over at the first.
    EXPECT_EQ(pupil.read("current_no"), "2 /");
    // A true or false question answers with the tag of the option that reads 错.
    pupil.tap("next_page").waitFor("3 /").wait(1).picture("exercise-explain-true-false");
    EXPECT_TRUE(pupil.sees("B"));
    EXPECT_FALSE(pupil.sees("F"));
    // The page goes on below the screen, and the desktop's wheel brings the rest into view.
    auto* page = pupil.look<VuiScrollView>("scroll");
    // While the container's y is below 0, its foot is under the view's lower edge. The wheel must
    // bring it up to 0 and no further.
    const float top = page->getInnerContainer()->y();
    turnWheel(page->worldBounds().center(), -3);
    pupil.wait(0.5f).picture("exercise-explain-wheel");
    EXPECT_LT(top, -50) << "the page's foot was out of view";
    EXPECT_NEAR(page->getInnerContainer()->y(), 0, 1) << "and is in view";
    // Whatever the page's scroll, the arrows at the sides stay clear of the answer row.
    EXPECT_LT(pupil.look("previous_page")->worldBounds().right(), pupil.look("正确答案：")->worldBounds().x);
    EXPECT_GT(pupil.look("next_page")->worldBounds().x, pupil.look("答题用时：1 秒")->worldBounds().right());
    pupil.tap("next_page").wait(1).picture("exercise-explain-mistake");
    EXPECT_TRUE(pupil.sees("myAnswer"));
    pupil.tap("close").wait(0.5f).picture("exercise-result-resumed");
    EXPECT_EQ(count("won_star"), 2);
    EXPECT_EQ(pupil.read("container > coins"), format("*%d", record()["coins"].asInt()));
    EXPECT_TRUE(pupil.sees("redo"));
    // Still once: uncovering the result again must not celebrate a second time.
    EXPECT_EQ(timesPlayed("ep_success.mp3"), 1);

    pupil.tap("next");
    awaitScene<StageScene>();
    const auto* next = pupil.look<StageItem>("stage_1102");
    // Noted before the wait, which needs both the unlocked stage and an avatar that has left this
    // place.
    const Vec2 avatarBefore = pupil.look("avatar")->position();
    pupil.waitUntil([&] { return !next->isLocked() && pupil.look("avatar")->position() != avatarBefore; },
                    "the way on");
    EXPECT_EQ(pupil.look<StageItem>("stage_1101")->stars(), 2);
    // The service's magic records and coins are compared only after the exercise has arrived
    // there.
    awaitRecord("exercise");
    EXPECT_EQ(service.records("use_magic").size(), 1);
    EXPECT_EQ(service.user()["profile"]["coins"], coins());
    EXPECT_EQ(host.tracked("exercise_in").size(), 1);
    EXPECT_EQ(host.tracked("exercise_out").at(0)["action"], "finished");
}

TEST_F(ExerciseJourney, ATimedStageEndsWhenItsTimeRunsOut) {
    // A short limit keeps the test short. It has to be set before the app loads the stage.
    editStageKind("timed", "time_limit", 20);
    openMap({1105});
    startStage(1105);
    EXPECT_EQ(timesPlayed("ep_count_down_begin.mp3"), 1);
    answer("rw");
    pupil.wait(4.5f).picture("exercise-timed");

    // Opens the keyboard so that the time runs out in the middle of typing; it must not stay up
    // over the result.
    tapTheBoard(pupil);
    pupil.waitFor("keyboard").waitFor("failed");
    EXPECT_EQ(pupil.read("count_down"), "00:00");
    pupil.wait(4).picture("exercise-result-failed");
    EXPECT_FALSE(pupil.sees("keyboard"));
    EXPECT_EQ(count("won_star"), 0);
    EXPECT_EQ(timesPlayed("ep_fail.mp3"), 1);

    // A redo must take the place of the played stage. Were it pushed on top, each further try
    // would make the stack higher.
    const int scenes = VDirector::getInstance()->getStackSize();
    pupil.tap("redo").waitUntilGone("failed").waitFor("count_down");
    EXPECT_EQ(pupil.read("count_down"), "00:20");
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), scenes);
}

TEST_F(ExerciseJourney, AHiddenStageEndsWithTheLastLife) {
    openMap({1107});
    startStage(1107);
    // The lives go from 3 to 2, back to 3 with the magic, down to 1 after right, wrong, wrong, and
    // the last wrong answer ends the stage.
    answer("w");
    pupil.wait(1.5f);
    EXPECT_EQ(count("health"), 2);
    pupil.tap("marktime_magic").waitUntilGone("marktime_effect");
    EXPECT_EQ(count("health"), 3);

    answer("rww");
    pupil.wait(1.5f).picture("exercise-hidden");
    EXPECT_EQ(count("health"), 1);
    answer("w");
    pupil.waitFor("failed").tap("leave");
    awaitScene<StageScene>();
}

TEST_F(ExerciseJourney, ATrapStageAsksAgainUntilAllAreRight) {
    openMap({1104});
    startStage(1104);
    // Noted before any answer. The stage has three questions, and after wrong, right, right only
    // this one is still open, so it must come back.
    const int firstQuestion = questionOnScreen(pupil)->id();
    answer("wrr");
    pupil.wait(1).picture("exercise-trap");
    EXPECT_EQ(questionOnScreen(pupil)->id(), firstQuestion);
    EXPECT_EQ(count("health"), 2);
    // The bar starts over for the second round, which holds a single question: one right answer
    // takes it from 0 to 100.
    EXPECT_EQ(pupil.look<ProgressTimer>("prog")->getPercentage(), 0);

    answer("r");
    pupil.wait(0.8f);
    // The result is not up yet at this moment, so the full bar and the three lit stars can still
    // be checked on the question's own screen.
    EXPECT_FALSE(pupil.sees("passed"));
    EXPECT_EQ(pupil.look<ProgressTimer>("prog")->getPercentage(), 100);
    EXPECT_EQ(count("star_light"), 3);
    pupil.waitFor("passed").wait(7).picture("exercise-result-trap");
}

TEST_F(ExerciseJourney, ASelfMarkedQuestionEndsAPerfectStageWithItsAchievement) {
    openMap({1109});
    startStage(1109);
    answer("rrrr");
    // The fifth question has nothing to submit. The pupil first uncovers the right answer and then
    // judges the own one, so the button for "right" may not show before that.
    EXPECT_FALSE(pupil.sees("submit") || pupil.sees("e_right"));
    pupil.waitUntilGone("comet").tap("e_complete").wait(1).picture("exercise-self-marked");
    EXPECT_TRUE(pupil.sees("正确答案："));
    pupil.tap("e_right").waitFor("战神无双成就").wait(2.4f).picture("exercise-achievement");
    // Logs count from 0, so this is the fifth question; marking it as right is logged as the
    // answer "T".
    EXPECT_EQ(record()["logs"][4]["answer"], Json::array({"T"}));
    for (const char* sound : {"dot_point0.mp3", "dot_point1.mp3", "dot_point2.mp3"})
        EXPECT_EQ(timesPlayed(sound), 1) << sound;
}

TEST_F(ExerciseJourney, LeavingEarlySendsTheAnswersAndPaysNothing) {
    openMap({1102});
    startStage(1102);
    const int coinsBefore = coins();
    pupil.tap("marktime_magic").waitFor("时之刻印");
    EXPECT_TRUE(pupil.sees("穿越时空的神奇魔力，")) << "its line breaks between words";
    pupil.wait(0.3f).picture("exercise-magic-first");
    EXPECT_EQ(pupil.read("marktime > number"), "3");
    answer("rw");
    pupil.tap("back");
    awaitRecord("exercise");

    EXPECT_EQ(service.records("exercise")[0]["data"]["completed"], 0);
    EXPECT_EQ(coins(), coinsBefore);
    const Json event = host.tracked("exercise_out").at(0);
    EXPECT_EQ(event["action"], "close");
    // Two of the five questions are done, which is 40%, and one of those two is right, which is
    // 50%.
    EXPECT_EQ(event["dones_rate"], 40);
    EXPECT_EQ(event["corrects_rate"], 50);
}

TEST_F(ExerciseJourney, AStagePlayedAgainAfterARestartCountsEachQuestionAtItsOwnPlace) {
    Json asks;
    // Only reads the stage's question ids, in the service's order; the content stays as it is.
    service.editContent("courses/primary_math",
                        [&](Json& product) { asks = product["chapters"][0]["stages"][0]["asks"]; });
    // What the counter says, and which of the stage's questions is on screen.
    const auto shown = [&] {
        // Places count from 1, so a counter of 2 means questions[1]. If that question is third in
        // the stage's own list, the pair is {2, 3}. An id that is not in the list gives one more
        // than the list's size.
        const int place = toInt(pupil.read("current"));
        const int id = record()["questions"][place - 1]["id"].asInt();
        const auto& ids = asks.elements();
        const auto found = std::ranges::find_if(ids, [&](const Json& ask) { return ask.asInt() == id; });
        return std::pair{place, static_cast<int>(found - ids.begin()) + 1};
    };
    openMap();
    startStage(1101);
    answer("r");
    pupil.waitUntil([&] { return pupil.read("current") == "2"; }, "the second question");
    EXPECT_EQ(shown(), std::pair(2, 2));

    restart();
    openProduct("小学数学");
    openChapter("认识分数");
    startStage(1101);
    const auto [place, ownPlace] = shown();
    // Which question the stage opens with after the restart is left open; what matters is that the
    // counter agrees with that question's place in the stage.
    EXPECT_EQ(place, ownPlace) << "question " << ownPlace << " of the stage is counted as " << place;
    pupil.picture("exercise-after-restart");
}

TEST_F(ExerciseJourney, QuickTapsOnSubmitAnswerOneQuestion) {
    openMap({1102});
    startStage(1102);
    answerRightly(pupil);
    pupil.waitUntilGone("keyboard");
    // Taps on a disabled button would do nothing, and the test would pass without having tried
    // anything.
    pupil.waitUntil([&] { return pupil.look<VButton>("submit")->isEnabled(); }, "the submit button to take taps");

    // Six taps in a third of a second, as an impatient finger makes them.
    const Vec2 submit = pupil.look("submit")->worldBounds().center();
    for (int tap = 0; tap < 6; ++tap) pupil.tapAt(submit).step(2);
    EXPECT_EQ(record()["current_no"], 2);
    EXPECT_EQ(record()["corrects"], 1);
    EXPECT_EQ(record()["logs"].size(), 1u);
    EXPECT_EQ(timesPlayed("q_wrong.mp3"), 0);
    EXPECT_FALSE(pupil.sees("failed"));

    // Once the question has settled, a blank submit is the pupil's own and is judged.
    pupil.wait(0.5f).tapAt(submit).step();
    EXPECT_EQ(record()["current_no"], 3);
    EXPECT_EQ(timesPlayed("q_wrong.mp3"), 1);
}

TEST_F(ExerciseJourney, TheMapAndTheQuestionsFillATallWindow) {
    startSignedIn();
    // A fatal failure inside the helper leaves only the helper; this macro makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(relaunchInATallWindow());
    awaitNavigation();
    // Down the left edge nothing but the ground or the sky is drawn.
    openProduct("小学数学");
    openChapter("认识分数");
    pupil.wait(1);
    EXPECT_EQ(bareHeights(), std::vector<int>{}) << "the stage map";
    startStage(1101);
    pupil.waitUntilGone("comet");
    EXPECT_EQ(bareHeights(), std::vector<int>{}) << "a question";
}

TEST_F(ExerciseJourney, AStageWithoutItsQuestionsReturnsToTheMap) {
    // Only the requests named "exercise" fail, so the map still opens. The attempt is tracked as
    // an entry, but as no play begins there is no exit to track.
    service.addFault(demo::Fault::status(503).on("exercise"));
    openMap({1102});
    openStage(1102);
    pupil.tap("开始闯关").waitFor("toast");
    awaitScene<StageScene>();
    EXPECT_EQ(host.tracked("exercise_in").size(), 1);
    EXPECT_TRUE(host.tracked("exercise_out").empty());
}

TEST_F(ExerciseJourney, TheCheckInIsAskedForAgainOnceAndThenRecorded) {
    openMap({1104});
    startStage(1104);
    answer("rrr");
    pupil.waitFor("share_task").wait(1);
    const Rect caption = pupil.look("share_task > word")->worldBounds();
    const Rect bubble = pupil.look("share_task > gem_bubble")->worldBounds();
    // The bubble may overlap the caption by less than a tenth of its own width: with a bubble 80
    // wide at x 500, the caption has to end before 508.
    EXPECT_LT(caption.right(), bubble.x + 0.1f * bubble.width) << "the gem bubble leaves the caption in view";
    Json& dailyTask = Player::me()->editData("ntask");
    // At 100 percent chance plays no part: the first share that succeeds is met with the notice.
    // The value stays at 100 for the next share, which must go through all the same, so the pupil
    // is asked again only once.
    dailyTask.at("retry_percent") = 100;
    dailyTask.at("retry_notice") = "请再分享一次";
    const auto share = [&](int errCode, const std::string& reason) {
        pupil.tap("share_task");
        // Plays Weixin's answer to the share that the tap has just begun, so the tap has to come
        // first.
        host::onWeixinResult(errCode, WeixinResultType::Share, reason, "");
    };

    share(-2, "分享取消了");
    pupil.waitFor("分享取消了");
    const auto shares = host.calls(host::weixin::kShare);
    // Fatal, because the next check reads shares[0].
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0][4].asString(), "今天又完成了3道题，一起来打卡吧！")
        << "the questions of today, this stage's among them";
    share(0, "");
    pupil.waitFor("请再分享一次");
    // The result's own buttons stay away until the check-in is accepted; the cancelled share and
    // the one asked for again do not bring them.
    EXPECT_FALSE(pupil.sees("redo"));
    share(0, "");
    awaitRecord("share_ntask");
    EXPECT_EQ(service.records("share_ntask").size(), 1);
    EXPECT_TRUE(pupil.sees("redo"));
    EXPECT_FALSE(pupil.sees("share_task"));
}

// The streak counts the days checked in: the check-in that shares today counts today, and once.
TEST_F(ExerciseJourney, ANewPupilsFirstCheckInSharesTheDayItChecksIn) {
    startAsNewcomer();
    openProduct("小学数学");
    openChapter("认识分数");
    startStage(1101);
    answer("rrrrr");
    awaitRecord("exercise");
    pupil.waitFor("share_task").wait(1).tap("share_task");
    const auto shares = host.calls(host::weixin::kShare);
    ASSERT_EQ(shares.size(), 1);
    // The message is made before the check-in is recorded and has to count today already: 1 day,
    // not 0.
    EXPECT_EQ(shares[0][3].asString(), "新同学已在晴岚屋坚持学习1天");
    EXPECT_EQ(shares[0][4].asString(), "今天又完成了5道题，一起来打卡吧！");

    host::onWeixinResult(0, WeixinResultType::Share, "", "");
    awaitRecord("share_ntask");
    // The service can have the record before its reply reaches the app, so the app's own data is
    // waited for as well.
    pupil.waitUntil([] { return Player::me()->getData("ntask")["today_shared"].isTrue(); }, "the check-in");
    // The same 1 as in the message: recording the check-in must not add today a second time.
    EXPECT_EQ(Player::me()->getProfile()["days"], 1);
}

TEST_F(ExerciseJourney, TheIdleTipWaitsWhileTheScratchPaperIsInUse) {
    openMap({1103});
    startStage(1103);
    // Neither these 10 seconds nor those spent on the paper may count towards the tip. Once the
    // paper is closed, 14 seconds must pass without it and 16 must bring it.
    pupil.wait(10).tap("draft");
    awaitPanel<PaintPanel>();
    const auto* canvas =
        VDirector::getInstance()->getCurrentScene()->getCurrentPanel()->root->child<DrawNode>("canvas");
    const auto isInked = [&](Vec2 point) { return pupil.colorAt(point) == Color{255, 0, 0}; };

    // Over the board, on the paper above its tools.
    const float tools = pupil.pointIn("menu", {0, 1}).y;
    const auto paper = [tools](float x, float up) { return Vec2{x, tools + up}; };
    pupil.trace({paper(300, 250), paper(600, 250), paper(450, 470), paper(300, 250)}).tap("draft_clear");
    EXPECT_TRUE(canvas->isEmpty());
    pupil.tapAt(paper(900, 350)).step();
    EXPECT_TRUE(isInked(paper(900, 350)));
    // The first step back removes the dot and the second undoes the clearing, so the triangle
    // returns. (450, 250) is the middle of its lower side.
    pupil.tap("draft_back").tap("draft_back").picture("exercise-scratch-paper");
    EXPECT_TRUE(isInked(paper(450, 250)));
    EXPECT_FALSE(isInked(paper(900, 350)));
    pupil.trace({paper(800, 250), paper(1000, 250)});
    // A new stroke after going back drops the steps that could have been redone.
    EXPECT_FALSE(pupil.look<VButton>("draft_forward")->isEnabled());
    EXPECT_TRUE(isInked(paper(800, 250))) << "the stroke begins where the finger went down";

    pupil.dragTwoFingers(paper(1200, 250), paper(1200, 450)).step();
    // Two fingers move the paper and draw nothing: 200 up, so the ink from (450, 250) is now seen
    // at (450, 450).
    EXPECT_NEAR(canvas->y(), 200, 1);
    EXPECT_TRUE(isInked(paper(450, 450)));
    // Dragging 500 down from 200 would end at -300, but the paper stops at its starting place.
    pupil.dragTwoFingers(paper(1200, 650), paper(1200, 150));
    EXPECT_EQ(canvas->y(), 0);

    pupil.wait(10).tap("close").wait(14);
    EXPECT_FALSE(pupil.sees("e_tip_input"));
    pupil.wait(2).picture("exercise-idle-tip");
    EXPECT_TRUE(pupil.sees("e_tip_input"));
    answerRightly(pupil);
    EXPECT_FALSE(pupil.sees("e_tip_input"));
}

TEST_F(ExerciseJourney, TheIdleTipStaysAwayWhileThePupilTypes) {
    service.editUser([](Json& user) { user.at("items") = Json::object(); });
    openMap();
    startStage(1101);
    pupil.waitUntilGone("comet");
    tapTheBoard(pupil);
    pupil.waitFor("keyboard");
    pressKeys(pupil, "3");
    // Long enough for the tip when no keyboard is up, as the test before this one shows.
    pupil.wait(16).picture("exercise-typing-idle");
    EXPECT_FALSE(pupil.sees("e_tip_input"));

    // The question makes way for the keyboard while it is up, and takes the room back after.
    auto* question = questionOnScreen(pupil);
    // With the keyboard up, the question must end to the left of it instead of running on
    // underneath.
    EXPECT_LT(question->worldBounds().right(), pupil.look("keyboard")->worldBounds().x);
    tapTheBoard(pupil);
    pupil.waitUntilGone("keyboard").step();
    // The full width has to come back, or the question would stay narrow after the first typing.
    EXPECT_EQ(question->width(), 1600);
}

TEST_F(ExerciseJourney, ARefusedExchangeClosesAndCostsNothing) {
    service.editUser([](Json& user) {
        user.at("items") = Json::object();
        user.at("profile").at("coins") = 40000;
    });
    openMap({1102});
    startStage(1102);
    pupil.tap("marktime_empty").waitFor("magic_label");
    EXPECT_EQ(pupil.read("magic_label"), "5");
    for (int i = 0; i < 5; ++i) pupil.tap("buy");
    // The exchange opens at 5 and five taps make it 10, at 2500 each: 40000 - 25000 = 15000. That
    // would pay for more, so it is a limit of ten that turns "buy" off here, not a lack of coins.
    EXPECT_EQ(pupil.read("coins_label"), "15000");
    EXPECT_FALSE(pupil.look<VButton>("buy")->isEnabled());

    // Changed on the service alone. The app still reckons with 40000 coins and lets the exchange
    // go out, and it is the service that turns it down.
    service.editUser([](Json& user) { user.at("profile").at("coins") = 100; });
    pupil.tap("exchange").waitFor("购买失败");
    EXPECT_FALSE(pupil.sees("magic_label"));
    EXPECT_TRUE(pupil.sees("marktime_empty"));
}

}  // namespace
}  // namespace qm::test
