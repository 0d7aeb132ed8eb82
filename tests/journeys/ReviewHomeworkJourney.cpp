// Homework, from the list to the service's score.

#include <gtest/gtest.h>

#include "base/Text.h"
#include "data/player/Player.h"
#include "engine/render/ProgressTimer.h"
#include "exercise/common/ExplainPanel.h"
#include "exercise/homework/HomeworkDetailPanel.h"
#include "exercise/homework/HomeworkListPanel.h"
#include "exercise/homework/HomeworkScene.h"
#include "exercise/homework/HomeworkVideoScene.h"
#include "tests/support/Answering.h"
#include "tests/support/Road.h"
#include "ui/buttons/VButton.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

// A video, two questions that have it as their hint, and one without a hint.
constexpr int kShortHomework = 504;
// Its video and its first question are done, and two blanks remain.
constexpr int kBegunHomework = 503;

// Takes homework from the list or straight by its id. Steps are counted from 0, and in the short
// homework step 0 is the video and steps 1 to 3 are the questions.
class ReviewJourney : public Road {
protected:
    // The homework is that of 三年级二班.
    void startInClass() {
        // The class is entered before signing in, so that the user who signs in already belongs to
        // it.
        service.editUser([](Json& user) { user.at("applications") = Json::parse(R"([{"id": 31, "status": 1}])"); });
        startSignedIn();
    }

    // Where the frames of two neighbouring letters of a bitmap label overlap, at most one of them draws: the letters
    // keep apart. Looked at unturned.
    void expectLettersApart(Node* label) {
        // The bounds of turned letters would overlap where the letters do not, so the label is set
        // straight for the measurement and turned back at the end.
        const float turned = label->rotation();
        label->setRotation(0);
        const auto& letters = label->children();
        // Shows just the given letters, draws a frame and samples the strip. The points are the
        // same on each call, so entry k of one result can be compared with entry k of another.
        const auto colorsWith = [&](const Rect& strip, std::initializer_list<std::size_t> shown) {
            for (std::size_t k = 0; k < letters.size(); ++k) letters[k]->setVisible(std::ranges::count(shown, k) > 0);
            return pupil.step().colorsIn(strip, 2, 8);
        };
        // Small differences do not count: 20 in each channel makes 60 and is still the same
        // colour, while 21, 20 and 20 make 61 and are not.
        const auto differs = [](Color a, Color b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        };
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for a label
        // without letters.
        for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
            const Rect strip = letters[i]->worldBounds().intersection(letters[i + 1]->worldBounds());
            if (strip.width <= 0) continue;
            // The strip without either letter is the background. A letter draws at a point where
            // it changes that colour, and a point that both letters change is where they touch.
            const auto none = colorsWith(strip, {});
            const auto first = colorsWith(strip, {i});
            const auto second = colorsWith(strip, {i + 1});
            for (std::size_t k = 0; k < none.size(); ++k) {
                EXPECT_FALSE(differs(first[k], none[k]) && differs(second[k], none[k]))
                    << "letters " << i << " and " << i + 1 << " run together";
            }
        }
        // All letters end up visible, whichever pair was looked at last.
        for (const auto& letter : letters) letter->setVisible(true);
        label->setRotation(turned);
    }

    void openList() {
        startInClass();
        openMenuEntry("homework");
        awaitPanel<HomeworkListPanel>();
    }

    // Skips the list and the detail panel, for tests that are about the steps themselves.
    void openDirectly(int homeworkId) {
        startInClass();
        openScene<HomeworkScene>({{"homework_id", homeworkId}});
        awaitScene<HomeworkScene>();
    }

    // Waits for the scene first, so it can be called right after a tap that returns to the
    // homework.
    int currentStep() { return awaitScene<HomeworkScene>()->instanceData["current_index"].asInt(); }
    bool canSubmit() { return pupil.look<VButton>("submit")->isEnabled(); }
    // Read from the player's own record on the device, not from the service.
    int secondsOnStep(int homeworkId, int index) {
        return Player::me()->getHomework(homeworkId)["steps"][index]["duration"].asInt();
    }
};

TEST_F(ReviewJourney, HomeworkIsDoneInTwoSittingsAndScored) {
    // On this network the video asks before it plays, and it asks again in the second sitting.
    host.setNetwork("4G");
    openList();
    EXPECT_EQ(host.tracked("homework").at(0)["from"], "menu");
    // The list pops in from nothing once its panel has entered.
    pupil.waitFor("homework_504 > new").wait(1.3f).picture("homework-list");
    pupil.tap("homework_504 > hw_do").waitFor("1个视频  2道题").wait(1.3f).picture("homework-detail");
    expectLettersApart(pupil.look(Player::me()->getHomework(504)["deadline_desc"].asString()));
    pupil.tap("hw_d_start");

    EXPECT_EQ(currentStep(), 0);
    pupil.wait(0.7f).picture("homework-video-step");
    pupil.tap("play").waitFor("network_prompt").wait(1.3f).picture("homework-prompt");
    EXPECT_FALSE(host.video.isPlaying());
    pupil.tap("继续播放").wait(5);
    // Accepts 38 to 62 percent after five seconds, since the video does not start on the exact
    // frame of the tap.
    EXPECT_NEAR(pupil.look<ProgressTimer>("step-0 > prog")->getPercentage(), 50, 12);
    pupil.waitUntilGone("prog").wait(2).tap("next");

    tapTheBoard(pupil);
    pupil.waitFor("keyboard").wait(0.5f).picture("homework-typing");
    // The question has to move clear of the keyboard: its right edge must lie left of the
    // keyboard's left edge.
    EXPECT_LT(questionOnScreen(pupil)->worldBounds().right(), pupil.look("keyboard")->worldBounds().x);
    EXPECT_EQ(coveredByKeyboard(pupil, {"close", "bg", "next", "submit"}), std::vector<std::string>{});
    // A second tap on the board puts the keyboard away again.
    tapTheBoard(pupil);
    pupil.waitUntilGone("keyboard");
    answerRightly(pupil);
    pupil.wait(1).picture("homework-question");
    pupil.tap("close").waitFor("当前作业进度已保存").waitFor("homework_504");
    EXPECT_EQ(timesPlayed("h_done.mp3"), 1);
    EXPECT_FALSE(pupil.sees("homework_504 > new"));

    pupil.tap("homework_504 > hw_do").tap("hw_d_continue");
    // The video and the first question were done in the first sitting, so the second one goes on
    // at step 2.
    EXPECT_EQ(currentStep(), 2);
    answerWrongly(pupil);
    pupil.tap("next");
    answerRightly(pupil);
    // The last answer is given but its step not yet left. Going on with next makes the homework
    // ready to submit and leads from step 3 round to step 0.
    EXPECT_FALSE(canSubmit());
    pupil.tap("next");
    EXPECT_EQ(currentStep(), 0);

    // The video is started again so that there is something for the submit box to stop.
    pupil.tap("play").tap("继续播放").waitUntil([this] { return host.video.isPlaying(); });
    pupil.tap("submit").waitFor("提交后将无法修改").wait(3).picture("homework-confirm");
    EXPECT_FALSE(host.video.isPlaying());
    // The three answers were right, wrong and right: 2 of 3 is 66.7, shown as 67.
    pupil.tap("confirm").waitFor("67分").wait(3).picture("homework-result");
    const auto titles = pupil.findAll("分数的意义");
    // Compares each pair of nodes with the title's text once; two that overlap would mean the
    // title is drawn twice.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        for (std::size_t j = i + 1; j < titles.size(); ++j) {
            EXPECT_FALSE(titles[i]->worldBounds().intersects(titles[j]->worldBounds())) << "the step's title twice";
        }
    }
    EXPECT_EQ(pupil.read("rate"), "67%");
    EXPECT_EQ(timesPlayed("h_success.mp3"), 1);
    // The video was played in both sittings but reported once, and each of the three questions has
    // one record.
    EXPECT_EQ(service.records("homework_video").size(), 1);
    EXPECT_EQ(service.records("homework_question").size(), 3);

    pupil.tap("hw_rdetail");
    // Logs count from 0, so entry 1 is the second question, the one answered wrongly.
    EXPECT_EQ(awaitPanel<ExplainPanel>()->intent["data"]["logs"][1]["is_right"], 0);
    pupil.back().tap("hw_rback");
    awaitPanel<HomeworkListPanel>();
    pupil.waitFor("homework_504 > 提交时间");
    pupil.tap("homework_504 > hw_detail").waitFor("67分").wait(1.3f).picture("homework-detail-scored");
}

TEST_F(ReviewJourney, HomeworkFillsATallWindow) {
    startInClass();
    // A fatal failure in the relaunch ends this test too, as the steps after it would run in the
    // wrong window.
    ASSERT_NO_FATAL_FAILURE(relaunchInATallWindow());
    awaitNavigation();
    openScene<HomeworkScene>({{"homework_id", kShortHomework}});
    awaitScene<HomeworkScene>();
    pupil.wait(1);
    EXPECT_EQ(bareHeights(), std::vector<int>{}) << "the video step";
    pupil.tap("next").wait(1);
    EXPECT_EQ(bareHeights(), std::vector<int>{}) << "a question";
}

TEST_F(ReviewJourney, ExpiredHomeworkCanOnlyBeExplained) {
    openList();
    pupil.scrollTo("homework_501").tap("homework_501 > hw_detail");
    awaitPanel<HomeworkDetailPanel>();
    pupil.wait(1.3f).picture("homework-detail-expired");
    pupil.tap("hw_d_detail");
    awaitPanel<ExplainPanel>();
    pupil.back();
    awaitPanel<HomeworkDetailPanel>();
    // The detail panel was shown twice, before and after the explanation, but the homework was
    // read from the service once.
    EXPECT_EQ(service.reads("homework").size(), 1);

    // Set after the first homework has been read, so it strikes the next one; the pupil then stays
    // on the list.
    service.addFault(demo::Fault::status(503).on("homework"));
    pupil.back().tap("homework_505 > hw_do").waitFor("网络");
    awaitPanel<HomeworkListPanel>();
}

TEST_F(ReviewJourney, DeadlinesAndSubmissionDatesStayPutOverMidnight) {
    // The demo's day thus starts at ten in the morning in China, and the 20 minutes added further
    // down lead to ten past midnight.
    clock.advance(13 * 3600 + 50 * 60);  // ten to midnight in China
    openList();
    const auto rows = [&] {
        std::vector<std::string> texts;
        // The order is fixed here, not taken from the screen, so index 3 below is homework 502.
        for (const int id : {505, 504, 503, 502, 501}) {
            texts.push_back(pupil.scrollTo(format("homework_%d", id)).read(format("homework_%d", id)));
        }
        return texts;
    };
    const std::vector<std::string> beforeMidnight = rows();
    EXPECT_TRUE(beforeMidnight[3].find("提交时间") != std::string::npos) << beforeMidnight[3];

    pupil.back();
    clock.advance(20 * 60);
    openMenuEntry("homework");
    awaitPanel<HomeworkListPanel>();
    // Without this wait the rows might still be those of the first reading, and the comparison
    // would prove nothing.
    pupil.waitUntil([&] { return service.reads("homeworks").size() == 2; }, "the list read again");
    EXPECT_EQ(rows(), beforeMidnight);
}

TEST_F(ReviewJourney, CloseButtonWorksWhileTheKeyboardIsUp) {
    openDirectly(kBegunHomework);
    tapTheBoard(pupil);
    pupil.waitFor("keyboard").wait(0.5f);
    // One tap has to do: the keyboard must not swallow it and merely close.
    pupil.tap("close").waitFor("当前作业进度已保存");
    EXPECT_EQ(dynamic_cast<HomeworkScene*>(VDirector::getInstance()->getCurrentScene()), nullptr);
}

TEST_F(ReviewJourney, HintPlaysOnlyItsOwnQuestionsVideoAndReturnsToTheStep) {
    openDirectly(kShortHomework);
    pupil.tap("step-2 > node").tap("hint");
    // Step 2 is the second question, and the hint scene is opened for that question's id.
    EXPECT_EQ(awaitScene<HomeworkVideoScene>()->intent["question_id"], 1004);
    pupil.waitFor("分数的意义").picture("homework-hint");
    // Without a network the prompt has just an acknowledgement to tap, not an offer to go on, and
    // the video stays still.
    host.setNetwork("NONE");
    pupil.tap("play").tap("知道了").wait(1);
    EXPECT_FALSE(host.video.isPlaying());
    pupil.tap("close");
    EXPECT_EQ(currentStep(), 2);

    // Step 3 has no hint, so the tap must leave the pupil on the same step.
    pupil.tap("next").tap("hint").wait(1);
    EXPECT_EQ(currentStep(), 3);
    // Visiting steps without answering completes none of them, so there is neither a sound nor a
    // record.
    EXPECT_EQ(timesPlayed("h_done.mp3"), 0);
    EXPECT_TRUE(service.records("homework_question").empty());
}

TEST_F(ReviewJourney, TimeOnAStepIsCountedOnceAndNotAfterSubmission) {
    openDirectly(kBegunHomework);
    EXPECT_EQ(currentStep(), 2);
    // The pupil does nothing for 15.5 s, after which the tip to answer is due.
    pupil.wait(15.5f).waitFor("e_tip_input", 1);
    answerRightly(pupil);
    pupil.tap("next");
    answerRightly(pupil);
    // Tapping the node of the step already on screen books the time spent on it so far.
    pupil.wait(10).tap("step-3 > node");
    const int seconds = secondsOnStep(kBegunHomework, 3);
    EXPECT_GE(seconds, 10);
    pupil.tap("step-3 > node").tap("submit");
    // Booked twice, the ten seconds or more would show up again here. The two seconds allow for
    // the taps in between.
    EXPECT_LE(secondsOnStep(kBegunHomework, 3), seconds + 2);
    // One for each of the two open questions; coming back to step 3 does not play it again.
    EXPECT_EQ(timesPlayed("h_done.mp3"), 2);

    // Neither closing the box nor, after that, the scratch paper hands it in. A failure leaves it ready to.
    pupil.tap("box > close").tap("draft").wait(1).back().wait(1);
    EXPECT_TRUE(service.actions("submit_homework").empty());
    // Strikes one request, so the first attempt fails and the second, made from the same state,
    // goes through.
    service.addFault(demo::Fault::status(503).on("submit_homework").once());
    pupil.tap("submit").tap("confirm").waitFor("系统错误");
    pupil.tap("submit").tap("confirm").waitFor("100分").wait(5);

    // A covering scene neither reports the step again nor replays the result.
    const int scored = secondsOnStep(kBegunHomework, 3);
    openScene<HomeworkVideoScene>();
    awaitScene<HomeworkVideoScene>();
    pupil.back().waitFor("100分").wait(5).tap("hw_rback");
    // The homework was submitted before the other scene covered it, so its time must stand still
    // even on the way back.
    EXPECT_EQ(secondsOnStep(kBegunHomework, 3), scored);
    EXPECT_EQ(timesPlayed("h_success.mp3"), 1);
}

TEST_F(ReviewJourney, LongHomeworkScrollsItsStepBar) {
    openList();
    pupil.tap("homework_505 > hw_do").waitFor("约分与通分").wait(1.3f).picture("homework-detail-long");
    pupil.tap("hw_d_start").waitFor("step-0");
    // The last steps lie outside the bar at first, which is why the arrow is tapped before step 14
    // can be chosen.
    EXPECT_FALSE(pupil.sees("step-14 > node"));
    for (int i = 0; i < 3; ++i) pupil.tap("scroll_right").wait(0.7f);
    pupil.tap("step-14 > node").wait(0.7f).picture("homework-long");
    EXPECT_EQ(questionOnScreen(pupil)->id(), 1010);
}

}  // namespace
}  // namespace qm::test
