/*
 * Puts the parts of the question screens on the test stage with hand-written records and drives
 * them with a simulated pupil who waits, taps and drags. The checks then read the nodes by name or
 * by the text they show. Several waits stop just short of a delay and then go past it, so a
 * changed delay in the tested classes means changing these numbers as well.
 */
#include "base/Deployment.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "exercise/common/ExplanationPage.h"
#include "exercise/common/IdleTips.h"
#include "exercise/common/QuestDebugNode.h"
#include "exercise/common/QuestionView.h"
#include "exercise/stage/DotPanel.h"
#include "exercise/stage/header/ExerciseHeader.h"
#include "platform/AudioManager.h"
#include "platform/Settings.h"
#include "question/text/TextTools.h"
#include "rewards/award/ExtraAwardComeInPanel.h"
#include "tests/support/Measuring.h"
#include "tests/support/ScreenTest.h"
#include "ui/screen/ScreenSpace.h"

namespace qm::test {
namespace {

class QuestionScreenParts : public ScreenTest {
protected:
    QuestionScreenParts() { loadStartUpSheets(); }

    ExerciseHeader* addHeader(const Json& record) {
        return put(ExerciseHeader::createFor(record)).at(screenCenter()).in(stage());
    }

    void addDebugLabels(QuestDebugNode::Reveal reveal, bool answerDisabled = false) {
        // The settings are in place before the node is created, so the flag holds whether it is
        // read at creation or in setQuestion. The id and pattern_id together make the label "7-2".
        Settings::getInstance()->reset({{"data", {{"disable_answer_magic", answerDisabled}}}});
        put(QuestDebugNode::create(reveal))
            .in(stage())
            ->setQuestion({{"id", 7}, {"pattern_id", 2}, {"solution", "四"}});
    }
    void tapTopLeft(int times) {
        for (int i = 0; i < times; ++i) pupil.tapAt({100, screenHeight() - 100});
    }
    void tapSequence(int first = 0, int end = 15) {
        // Each entry of the sequence picks a side: x 100 on the left if it is non-zero, x 1800 on
        // the right if not. end is exclusive, so the defaults tap entries 0 to 14.
        for (int i = first; i < end; ++i) pupil.tapAt({Deployment::current().answerTapSequence[i] ? 100 : 1800, 100});
    }
};

TEST_F(QuestionScreenParts, ATipCountsOnlyWhileItIsNotPaused) {
    TipControl tip;
    int shown = 0;
    tip.init(stage(), 15);
    tip.onShow = [&] { ++shown; };
    tip.start();
    pupil.wait(10);
    tip.pause();
    pupil.wait(20);
    tip.resume();
    // The running time is now 10 + 4.9 = 14.9 of the 15 seconds, as the 20 paused ones do not
    // count.
    pupil.wait(4.9f);
    EXPECT_EQ(shown, 0);
    // This brings the running time to 34.9 seconds, over twice the delay, yet the tip shows once
    // and still counts as started.
    pupil.wait(20);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(tip.isStart());
}

TEST_F(QuestionScreenParts, ATallQuestionScrollsAndItsTipComesBeforeTheInputTip) {
    std::string caption;
    for (int i = 0; i < 200; ++i) caption += "很长的题目";
    auto* view =
        put(QuestionView::create({{1700, 835}, 1600, {50, 10}, 750, 810}, {{"content", {{"caption", caption}}}}))
            .in(stage());
    ASSERT_TRUE(view->isTall());
    auto* tips = put(IdleTips::create()).in(stage());
    view->dragCallback = [tips] { tips->scrollTip.stop(); };
    tips->restart(true, true);

    pupil.wait(15.5f);
    EXPECT_TRUE(tips->child("tip_scroll"));
    EXPECT_FALSE(tips->child("e_tip_input"));
    pupil.drag(Vec2{900, 300}, {900, 600});
    EXPECT_FALSE(tips->child("tip_scroll"));
    EXPECT_GT(view->getScrollTop(), 200);
}

std::string shownText(const Node& node) {
    // A hidden node adds no text of its own, but its children are visited all the same and add
    // theirs if they are visible.
    std::string text = node.isVisible() ? node.visibleText() : "";
    for (const auto& child : node.children()) text += shownText(*child);
    return text;
}

// Every part of a record that the question screens lay out, each as much as the service likes: a long text in a
// table cell that the table narrows to a character a line, in the caption, an option, the answer, the solution and
// each explanation, and the pupil's answer that comes back with a mistake.
TEST_F(QuestionScreenParts, AHostileQuestionLaysOutOneAllowanceInAllItsParts) {
    std::string digits;
    while (digits.size() < 100'000) digits += "0123456789";
    Json row = Json::array();
    // These 63 short cells and the one with 100,000 digits make a row of 64 columns.
    for (int i = 0; i < 63; ++i) row.PushBack(Json{{"value", "一二"}});
    row.PushBack(Json{{"value", digits}});
    const Json cell{{"type", "table"}, {"value", Json::array({row})}};
    const Json choice{
        {"type", "select"}, {"index", 0}, {"options", Json::array({Json{{"tag", "A"}, {"option", cell}}})}};
    const Json record{
        {"content", {{"caption", cell}, {"answer", Json::array({choice, {{"type", "text"}, {"index", 1}}, cell})}}},
        {"solution", Json::array({Json{{"value", "A"}}, Json{{"value", cell}}})},
        {"analyze", cell},
        {"detail", cell},
        {"comment", cell}};
    // The page's own words, beyond what the service sent.
    constexpr std::size_t kOwnWords = 40;
    const auto expectBounded = [&](const Node& whole, const char* name) {
        const std::string shown = shownText(whole);
        EXPECT_LE(object::characterCount(shown), budget::kQuestionLaidOut + kOwnWords) << name;
        EXPECT_LT(nodeCount(whole), 8 * budget::kQuestionLaidOut) << name;
        // Without this check, a part that showed nothing at all would pass both bounds.
        EXPECT_NE(shown.find("0123456789"), std::string::npos) << name;
        return shown;
    };

    auto* view = put(QuestionView::create({{1700, 835}, 1600, {50, 10}, 750, 810}, record, Json::array({"A", cell})))
                     .in(stage());
    view->revealExplanation();
    const std::string before = expectBounded(*view, "the board");
    // Breaking the lines anew, as for the keyboard, keeps what was laid out, neither more nor less.
    view->question()->setWidth(900);
    // This is the width the view was created with, so the two texts compare like for like.
    view->question()->setWidth(1600);
    EXPECT_EQ(shownText(*view), before);

    const auto page = ExplanationPage::create(record, Json::array({"A", cell}), 30, ExplanationPage::Outcome::MyAnswer);
    expectBounded(*page, "the explanation page");
}

TEST_F(QuestionScreenParts, DebugLabelsShowAtOnceOnQuickTaps) {
    addDebugLabels(QuestDebugNode::Reveal::AtOnce);
    tapTopLeft(4);
    pupil.wait(0.6f);
    // That makes eight taps in all, but the 0.6 second gap starts the count again. The fifth tap
    // of this second run brings the label.
    tapTopLeft(4);
    EXPECT_FALSE(pupil.sees("7-2"));
    tapTopLeft(1);
    EXPECT_TRUE(pupil.sees("7-2"));

    tapSequence(0, 14);
    pupil.wait(0.6f);
    // The last of the 15 taps comes after a gap, which breaks the sequence, so it has to be tapped
    // whole again.
    tapSequence(14);
    EXPECT_FALSE(pupil.sees("四"));
    pupil.wait(0.6f);
    tapSequence();
    EXPECT_TRUE(pupil.sees("四"));
}

TEST_F(QuestionScreenParts, DebugLabelsOfAnExerciseWaitForStillness) {
    addDebugLabels(QuestDebugNode::Reveal::AfterStillness);
    tapTopLeft(6);
    pupil.wait(20).tapAt(screenCenter()).wait(5);
    EXPECT_FALSE(pupil.sees("7-2"));

    tapSequence();
    // The answer appears at some point between 14 and 15.5 seconds of stillness after the
    // sequence.
    pupil.wait(14);
    EXPECT_FALSE(pupil.sees("四"));
    pupil.wait(1.5f);
    EXPECT_TRUE(pupil.sees("四"));

    tapTopLeft(1);
    pupil.wait(0.6f);
    tapTopLeft(6);
    pupil.wait(21.5f);
    EXPECT_TRUE(pupil.sees("7-2"));
}

TEST_F(QuestionScreenParts, TheAnswerLabelCanBeTurnedOff) {
    addDebugLabels(QuestDebugNode::Reveal::AtOnce, true);
    tapSequence();
    EXPECT_FALSE(stage()->find("answer_label"));
}

TEST_F(QuestionScreenParts, TheBarAndTheStarsFollowTheRecordBothWays) {
    Json record{{"total_no", 4}, {"current_no", 2}, {"corrects", 1}, {"star_poses", Json::array({50, 75, 100})}};
    auto* header = addHeader(record);
    const auto show = [&](int corrects, int stars) {
        record.SetMember("corrects", corrects);
        record.SetMember("stars", stars);
        header->setStatus(record);
        pupil.wait(0.6f);
        return std::pair(header->child<ProgressTimer>("prog")->getPercentage(), pupil.findAll("star_light").size());
    };
    // Of 4 questions, 3 right give 75 percent and 2 give 50. The second call lowers both values,
    // so it covers a star that goes out as well.
    EXPECT_EQ(show(3, 2), std::pair(75.f, std::size_t{2}));
    EXPECT_EQ(show(2, 1), std::pair(50.f, std::size_t{1}));
}

TEST_F(QuestionScreenParts, HeadersBearOddRecords) {
    // The records hold a zero target, a zero total, numbers near the top of a 32-bit int and a
    // string among the star positions. Nothing is compared: the header just has to get through
    // creation, an update and a second of frames.
    for (const char* text :
         {R"({"type": 4, "target_corrects": 0, "corrects": 1})", R"({"type": 3, "max_hp": 2000000000})",
          R"({"type": 1, "total_no": 0, "star_poses": [2000000000, "x"]})"}) {
        const Json record = Json::parse(text);
        addHeader(record)->setStatus(record);
        pupil.wait(1);
        stage()->removeAllChildren();
    }
    // The duration is one second past the limit, and the clock stays at zero instead of going
    // negative.
    addHeader({{"type", 2}, {"time_limit", 60}})->setStatus({{"time_limit", 60}, {"duration", 61}});
    EXPECT_EQ(pupil.read("count_down"), "00:00");
}

TEST_F(QuestionScreenParts, ADotThatWentOutSoundsAgainWhenItIsLit) {
    AudioManager::getInstance()->preloadAudio();
    pupil.isWorkPending = [] { return !AudioManager::getInstance()->getResourceLoadIndicator(); };
    pupil.step();
    auto* dots = put(DotPanel::create({{"tasks", 4}})).at(screenCenter()).in(stage());
    // tasks is a set of bits: 6 is binary 110 and lights dot1, 4 is 100 and does not. So dot1
    // comes on, stays, goes out and comes on again, which makes two sounds, while bit 0 is never
    // set and dot0 stays silent.
    for (const int tasks : {6, 6, 4, 6}) {
        dots->setStatus({{"tasks", tasks}});
        pupil.wait(0.5f);
        EXPECT_EQ(dots->child("dot1")->scaleX(), tasks == 6 ? 1 : 0);
    }
    EXPECT_EQ(timesPlayed("dot_point0.mp3"), 0);
    EXPECT_EQ(timesPlayed("dot_point1.mp3"), 2);
}

TEST_F(QuestionScreenParts, TheVideoBannerBecomesTheAchievementOnlyWithAllThreeTasks) {
    put(ExtraAwardComeInPanel::create(0)).in(stage())->setStatus(4);
    pupil.wait(2.2f);
    EXPECT_EQ(pupil.read("tip"), "看完知识点视频");
    // Status 4 lights dot1 in this banner, whereas tasks 4 leaves dot1 out in DotPanel, so the two
    // do not number their dots alike.
    EXPECT_EQ(stage()->find("dot1")->scaleX(), 1);
    EXPECT_EQ(stage()->find("dot2")->scaleX(), 0);
    // Both banners name their label "tip", so the first must be gone before the second is read.
    pupil.waitUntilGone("tip");

    put(ExtraAwardComeInPanel::create(3)).in(stage())->setStatus(7);
    pupil.wait(2.2f);
    EXPECT_EQ(pupil.read("tip"), "恭喜获得\n战神无双成就");
    EXPECT_TRUE(pupil.sees("completed"));
    EXPECT_EQ(pupil.look<Label>("tip")->getLineCount(), 2) << "the name of the achievement is whole on its line";
}

}  // namespace
}  // namespace qm::test
