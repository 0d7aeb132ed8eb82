// The mistake book, its pages and its training. Homework is in ReviewHomeworkJourney.cpp.

#include <gtest/gtest.h>

#include "data/player/Player.h"
#include "exercise/common/ExplainPanel.h"
#include "exercise/review/MistakeDetailPanel.h"
#include "exercise/review/MistakePanel.h"
#include "exercise/review/MistakeRow.h"
#include "exercise/review/TrainScene.h"
#include "exercise/video/ExplainVideoScene.h"
#include "tests/support/Answering.h"
#include "tests/support/Road.h"
#include "ui/buttons/VButton.h"
#include "ui/containers/VPageLayout.h"
#include "ui/containers/VuiScrollView.h"
#include "ui/screen/Opening.h"
#include "ui/screen/ScreenSpace.h"

namespace qm::test {
namespace {

// Opens the mistake book from the menu and answers trainings in the number of questions each test
// asks for. Counts in the book are read from labels such as "×31".
class ReviewJourney : public Road {
protected:
    void openBook() {
        openMenuEntry("mistake");
        awaitPanel<MistakePanel>();
        pupil.wait(1.3f);
    }

    // Puts nineteen chapters with a mistake each before the demo's own, so that those must be scrolled to even in a
    // tall window.
    void lengthenBook() {
        // The new chapters are pushed first and the present ones after them, into a separate
        // array, because the old list is still being read while the new one is built.
        service.editContent("courses/primary_math", [](Json& product) {
            Json chapters = Json::array();
            for (int id = 81; id <= 99; ++id) chapters.PushBack({{"id", id}, {"name", "一个名字长得写不下的复习章节"}});
            for (const Json& chapter : product["chapters"].elements()) chapters.PushBack(chapter);
            product.at("chapters") = chapters;
        });
        // The stage number is made from the chapter's: chapter 81 gets stage 8101. Each added
        // chapter thus has one mistake to show.
        service.editContent("mistakes/book", [](Json& book) {
            for (int id = 81; id <= 99; ++id)
                book.at("demo").at("wrong").PushBack({{"stage_id", id * 100 + 1}, {"question_id", 1003}});
        });
    }

    // "R" is a right answer and "W" a wrong one.
    void train(std::string_view answers) {
        // Starts and ends on a question, or on the result if the answers have used up the
        // training, so one training can be split over several calls.
        awaitScene<TrainScene>();
        for (const char answer : answers) {
            answer == 'R' ? answerRightly(pupil) : answerWrongly(pupil);
            tapWhenEnabled("submit");
        }
    }

    // Lets a test compare the place in the book before and after leaving it.
    float bookScrollTop() { return pupil.look<VuiScrollView>("scroll")->getScrollTop(); }
    // The player's copy on the device; the service's own figure is checked separately.
    int coins() { return Player::me()->getProfile()["coins"].asInt(); }
};

TEST_F(ReviewJourney, MistakesAreBrowsedAndTrainedAway) {
    startSignedIn();
    // The book has to be changed before the panel reads it.
    lengthenBook();
    openBook();
    pupil.scrollTo("mistake_train_13").wait(2);
    const float place = bookScrollTop();
    // Makes sure that the book is really scrolled, as keeping a place at the very top would show
    // nothing.
    EXPECT_GT(place, 100);
    EXPECT_EQ(pupil.read("mistake_num_11"), "×31");

    pupil.tap("mistake_browse_11").waitFor("认识分数：分数的意义").wait(1.3f).picture("review-mistake");
    EXPECT_FALSE(pupil.look<VButton>("previous_page")->isEnabled());
    EXPECT_TRUE(pupil.sees("myAnswer"));
    // The count is checked before the tap, so with page at 31 it is page 30 that is on screen.
    // Pages 1 to 29 get by with the first reading, and the second is made on reaching page 30, one
    // page ahead of need.
    for (int page = 2; page <= 31; ++page) {
        EXPECT_EQ(service.reads("m_questions").size(), page <= 30 ? 1 : 2);
        pupil.tap("next_page").wait(0.8f);
    }
    EXPECT_EQ(pupil.read("current_no"), "31 /");
    EXPECT_FALSE(pupil.look<VButton>("next_page")->isEnabled());
    EXPECT_FALSE(pupil.sees("myAnswer")) << "it was self-marked";
    pupil.picture("review-mistake-self-marked");
    pupil.tap("close");
    awaitPanel<MistakePanel>();
    // Closing the pages returns to the same place, not to the top of the list.
    EXPECT_FLOAT_EQ(bookScrollTop(), place);

    const int coinsBefore = coins();
    pupil.tap("mistake_train_11");
    train("RWR");
    pupil.wait(1).picture("train-question");
    tapTheBoard(pupil);
    pupil.waitFor("keyboard").wait(0.5f).picture("train-typing");
    EXPECT_EQ(coveredByKeyboard(pupil, {"back", "box", "layout", "submit", "draft"}), std::vector<std::string>{});
    tapTheBoard(pupil);
    pupil.waitUntilGone("keyboard");
    // With the three answers before, this makes five, three of them right: 60%.
    train("WR");
    pupil.wait(1.5f).picture("train-box");
    pupil.waitFor("60%").wait(8).picture("train-result");
    // Taken from the training itself, so the checks below do not depend on a fixed prize.
    const int prize = Player::me()->getTrain()["box_award"]["coins"].asInt();
    EXPECT_GT(prize, 0);
    EXPECT_EQ(pupil.read("coins"), "*" + std::to_string(prize));

    // Through an explanation's video and back: the result returns quietly and pays nothing more.
    pupil.tap("e_explain").tap("video");
    awaitScene<ExplainVideoScene>();
    pupil.back();
    awaitPanel<ExplainPanel>();
    // Long enough for the tip to answer to come up if a question were still waiting behind the
    // result.
    pupil.wait(2).back().wait(16);
    EXPECT_FALSE(pupil.sees("e_tip_input"));
    EXPECT_EQ(timesPlayed("ep_success.mp3"), 1);
    pupil.tap("e_back");

    awaitPanel<MistakePanel>();
    // Three right answers take 3 off the 31 mistakes; the two wrong ones stay.
    EXPECT_EQ(pupil.read("mistake_num_11"), "×28");
    EXPECT_FLOAT_EQ(bookScrollTop(), place);
    // The book has already used the event that told it of the smaller count.
    EXPECT_FALSE(Player::me()->hasEvent("m_reduce"));
    // The prize is added once, although the result was shown a second time after the explanation.
    EXPECT_EQ(coins(), coinsBefore + prize);
    EXPECT_EQ(service.user()["profile"]["coins"], coinsBefore + prize);
    EXPECT_EQ(service.records("revision").size(), 1);
}

TEST_F(ReviewJourney, PageShownBeforeItsDataGetsItsHeadingLater) {
    service.editContent("mistakes/book", [](Json& book) {
        // Index 30 is the 31st mistake, the first that the first reading of questions does not
        // cover.
        book.at("demo").at("wrong").elements()[30] = {{"stage_id", 1109}, {"question_id", 1001}};
    });
    startSignedIn();
    openBook();
    pupil.picture("review-book");
    pupil.tap("mistake_browse_11");
    awaitPanel<MistakeDetailPanel>();
    // Jumps without scrolling through the pages between, so page 31 is shown before its question
    // has arrived.
    pupil.wait(1.3f).look<VPageLayout>("pager")->scrollTo(31, false);
    // The chapter is known from the book and stands there at once. The stage's name follows the
    // colon when the question's data comes, and the video button with it.
    EXPECT_EQ(pupil.read("title_name"), "认识分数：");
    EXPECT_TRUE(pupil.sees("no_video"));

    pupil.waitFor("认识分数：解决问题").tap("video");
    EXPECT_EQ(awaitScene<ExplainVideoScene>()->intent["from"], "mistake");
    pupil.back();
    EXPECT_EQ(pupil.read("current_no"), "31 /");
}

TEST_F(ReviewJourney, FailedTrainingIsRepeatedUntilTheChapterIsClear) {
    startSignedIn();
    openBook();
    pupil.tap("mistake_train_13");
    train("W");
    // The box depends on the number of questions, and this chapter has two.
    EXPECT_FALSE(pupil.sees("head > box")) << "two questions cannot win it";
    EXPECT_TRUE(pupil.sees("head > wrong"));
    // Takes the wrong answer back, so the question is asked again. That is why two more answers
    // follow in a training of two questions.
    pupil.tap("marktime_magic").waitUntilGone("head > wrong").waitUntilGone("marktime_effect");

    train("WW");
    pupil.waitFor("trp_fail_label.png").wait(4).picture("train-result-failed");
    EXPECT_EQ(timesPlayed("ep_fail.mp3"), 1);
    EXPECT_FALSE(pupil.sees("gemNode"));

    // Starts the same chapter over; the failed round has cleared nothing from it.
    pupil.tap("trp_again");
    train("RR");
    pupil.waitFor("trp_perfect_label.png").wait(5).picture("train-result-perfect");
    EXPECT_FALSE(pupil.sees("trp_again"));
    pupil.tap("trp_finish").waitFor("mistake_row_12");
    // Both mistakes were answered rightly, and a chapter without mistakes loses its row.
    EXPECT_FALSE(pupil.sees("mistake_row_13"));
}

TEST_F(ReviewJourney, SelfMarkedQuestionIsTrainedByThePupilsWord) {
    startSignedIn();
    openBook();
    pupil.tap("mistake_train_12");
    train("RRR");
    // The fourth question has no submit button, and the choice between right and wrong stays
    // hidden until the pupil says the work is complete.
    EXPECT_FALSE(pupil.sees("submit") || pupil.sees("e_right"));
    tapWhenEnabled("e_complete");
    pupil.wait(1).picture("train-self-marked");
    pupil.tap("e_wrong");
    // Entry 3 is the fourth answer; the pupil's word for wrong is stored as "F".
    EXPECT_EQ(Player::me()->getTrain()["logs"][3]["answer"], Json::array({"F"}));

    // Left unfinished, it settles nothing.
    pupil.tap("back");
    // Three right answers were given, but the count drops when a training is finished, not answer
    // by answer.
    EXPECT_EQ(pupil.read("mistake_num_12"), "×6");
    EXPECT_TRUE(service.records("revision").empty());
}

TEST_F(ReviewJourney, BookKeepsItsTabAndOpensFromTheCacheWhenOffline) {
    startSignedIn();
    openPanel<MistakePanel>({{"grade_id", 20}, {"course_id", 2}});
    pupil.waitFor("化学用语").wait(1.3f).picture("review-book-tabs");
    // Opened directly and not from the menu, the panel has no origin to report.
    EXPECT_EQ(host.tracked("mistake").at(0)["from"], "unknow");
    pupil.tap("tabview > 1").waitFor("代数式与方程");

    // The training cannot start, and the pupil must find the book on the tab chosen before.
    service.addFault(demo::Fault::status(503).on("revision"));
    pupil.tap("mistake_train_21").waitFor("系统错误");
    awaitPanel<MistakePanel>();
    EXPECT_TRUE(pupil.sees("代数式与方程"));

    // From here the list of courses cannot be read, so the reopened panel has to use what it kept.
    service.addFault(demo::Fault::status(503).on("m_courses"));
    pupil.tap("container > close");
    // No course is named this time: the tab chosen earlier must come up by itself.
    openPanel<MistakePanel>({{"grade_id", 20}});
    pupil.waitFor("代数式与方程").back();
    // This grade has not been opened before, so nothing is kept for it, and the scene underneath
    // has to come back to the front.
    openPanel<MistakePanel>({{"grade_id", 30}});
    pupil.waitUntil([] { return VDirector::getInstance()->getCurrentScene()->isInForground(); });
}

TEST_F(ReviewJourney, WrongAnswersOfAStageFillAnEmptyBook) {
    // Done before signing in, so the pupil has no mistakes from the start.
    service.editContent("mistakes/book", [](Json& book) { book.at("demo") = book["newcomer"]; });
    startSignedIn();
    openBook();
    pupil.waitFor("empty").picture("review-book-empty");
    pupil.back();

    // One wrong answer and one right one in a stage of chapter 11; the wrong one alone should
    // reach the book.
    Player::me()->addLog("exercise", Json::parse(R"({"stage_id": 1102, "completed": 0, "answer": [
        {"id": 1003, "answer": ["B"], "is_right": 0, "duration": 9}, {"id": 1015, "answer": ["T"], "is_right": 1}]})"));
    Player::me()->syncToServer("exercise");
    // The book is opened after the log has been delivered, since the service cannot list a mistake
    // it has not received.
    pupil.waitUntil([] { return !Player::me()->hasSyncData(); });
    openBook();
    EXPECT_EQ(pupil.read("mistake_num_11"), "×1");
    EXPECT_TRUE(pupil.sees("50%"));
    // A short list starts 70 below a list height of the screen less 360, not at the top of the view.
    EXPECT_EQ(pupil.look<MistakeRow>("mistake_row_11")->y(),
              static_cast<float>(static_cast<int>(screenHeight()) - 430));
    pupil.picture("review-book-short");
    // The time is the duration of 9 in the log above, so the answer's details have made the way to
    // the service and back.
    pupil.tap("mistake_browse_11").waitFor("答题用时：9 秒");
}

}  // namespace
}  // namespace qm::test
