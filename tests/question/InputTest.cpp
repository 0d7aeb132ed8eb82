/*
 * Types on the digit pad, taps and drags as a pupil would, and checks what a question's inputs
 * hold, show and report. The fixture puts one pad on the stage and registers it with the keyboard
 * manager. `ask` then replaces the question, and the keys go to whichever input has the focus.
 * Values are compared as JSON in the order of the inputs, a fraction's being numerator,
 * denominator and integer part.
 */
#include "base/Text.h"
#include "engine/io/UserDefaults.h"
#include "engine/scene/Put.h"
#include "platform/AudioManager.h"
#include "question/inputs/RichTextinput.h"
#include "question/keyboards/KeyboardManager.h"
#include "question/keyboards/KsKeyboard.h"
#include "tests/question/QuestionFixture.h"
#include "tests/support/Answering.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {
namespace {

using namespace object;

constexpr const char* kBox = "{'type': 'text', 'index': 1}";
// Naming an integer part, even an empty one, gives the fraction its third box.
constexpr const char* kMixed = "{'type': 'fraction', 'index': 1, 'value': {'integer': ''}}";
constexpr const char* kTof = "{'type': 'tof', 'index': 1}";
// The 7 is no option and has to be skipped, leaving A, B and C.
const std::string kOptions =
    "'index': 1, 'options': [{'tag': 'A', 'option': 1}, 7, {'tag': 'B', 'option': 2}, {'tag': 'C', 'option': 3}]";
const std::string kSelect = "{'type': 'select', " + kOptions + "}";
const std::string kMulti = "{'type': 'multiselect', " + kOptions + "}";

// A question beside the digit pad.
class Inputs : public ScreenTest {
protected:
    Inputs() {
        loadStartUpSheets();
        AudioManager::getInstance()->preloadAudio();
        keyboard = put(KsKeyboard::create()).at(1515, 515).in(stage());
        KeyboardManager::getInstance()->regKeyboard(keyboard, KeyboardType::Screen);
    }

    // The stage owns the question and the fixture only points to it, so the old one is taken off
    // before the pointer changes. The count of completions carries over from one question to the
    // next.
    void ask(const std::vector<std::string>& elements, const std::string& solution = "[]") {
        if (question) question->removeFromParent();
        const auto parser = boardParser(1000);
        const Json content = json("{'caption': [" + join(elements, ",") + "]}");
        question = put(Question::create(parser, content, json(solution), 1, 0)).at(600, 540).in(stage());
        question->completeCallback = [this](Question*) { ++completions; };
    }

    std::string stateOf(const std::string& input, const std::string& tag) const {
        // An option shows its state by which child it has. The first one found is returned, or
        // "none".
        for (const char* state : {"normal", "select", "solution", "answer"}) {
            if (question->find(input)->child("option_" + tag)->child(state)) return state;
        }
        return "none";
    }

    Keyboard* keyboard = nullptr;
    Question* question = nullptr;
    int completions = 0;
};

TEST_F(Inputs, EnterMovesOnAndBackspaceMovesBackWithoutDeleting) {
    ask({kBox, kMixed, kBox});
    question->focus();
    // Enter in an empty box stays there, so 12 lands in the first box. The next Enter moves into
    // the fraction, and Backspace in its empty box only steps back, so that 3 makes 123.
    pressKeys(pupil, "\r12\r\b3");
    EXPECT_EQ(question->val(), json("['123', ['', '', ''], '']"));

    // The fraction is filled from its integer part: 4, then 5 above and 6 below. Backspace in the
    // empty last box returns to the denominator, where 7 makes 67.
    pressKeys(pupil, "\r4\r\r5\r6\r\b7");
    EXPECT_EQ(question->val(), json("['123', ['5', '67', '4'], '']"));
    EXPECT_EQ(completions, 0);

    pressKeys(pupil, "\r8\r");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(question->isFocus());
    // Each key clicks, also one that changes nothing: 6 + 10 + 3.
    EXPECT_EQ(timesPlayed("click.mp3"), 19);
}

TEST_F(Inputs, EnterInAFractionGoesRoundToTheEmptyBox) {
    ask({kMixed});
    question->setAnswer(json("[['', '4', '2']]"));
    question->focus();
    pressKeys(pupil, "\b3\r");  // back into the integer part, whose digit goes
    // The 1 lands in the numerator, the only empty box. Enter then finds none left to fill and
    // completes the question, without stopping at the denominator.
    pressKeys(pupil, "1\r");
    EXPECT_EQ(question->val(), json("[['1', '4', '3']]"));
    EXPECT_EQ(completions, 1);

    question->focus();
    question->blur();
    EXPECT_FALSE(question->isFocus());
    EXPECT_FALSE(keyboard->isShowed());
}

TEST_F(Inputs, KeysDoNothingWithoutAnInput) {
    ask({kBox});
    pressKeys(pupil, "1\b\r");
    question->focus();
    // Enter in the only box completes the question and gives up the focus, so 3 and Backspace
    // reach nothing.
    pressKeys(pupil, "2\r3\b");
    EXPECT_EQ(question->val(), json("['2']"));

    question->focus();
    // Leaving the stage while focused must also put the keyboard away and let go of its keys, or
    // the 4 below would go to an input that is gone.
    question->removeFromParent();
    pupil.step();
    EXPECT_FALSE(keyboard->isShowed());
    pressKeys(pupil, "4");
}

TEST_F(Inputs, TypingEditsOnlyTheLastString) {
    const auto parser = boardParser();
    const auto box = RichTextinput::create(parser, 0);
    const auto after = [&](const char* value, std::string_view keys) {
        box->setValue(json(value));
        box->focus();
        pressKeys(pupil, keys);
        return box->getValue();
    };
    EXPECT_EQ(after("[]", "\b"), "");
    // Backspace takes a whole character, though π is two bytes long.
    EXPECT_EQ(after("'1π'", "\b"), "1");
    EXPECT_EQ(after("[null]", "1"), "1");
    // A box holds ten characters, so 1 and 2 are dropped.
    EXPECT_EQ(after("'12345678'", "9012"), "1234567890");
    // What is no string cannot be edited: Backspace leaves the 7, and typing starts a new string
    // behind it.
    EXPECT_EQ(after("[7]", "\b1"), json("{'type': 'merge', 'value': [7, '1']}"));
    // A string that becomes empty is dropped, and a single part that remains stands without its
    // list.
    EXPECT_EQ(after("[7, 'π']", "\b"), 7);
    // A solution longer than ten characters raises the limit to its own length, here eleven.
    box->setSolution(json("{'value': '12345678901'}"));
    EXPECT_EQ(after("'12345678'", "9012"), "12345678901");
}

TEST_F(Inputs, LinesWrapAgainAsABlankGrowsAndShrinks) {
    ask({"'一二三四五六七八九十一二三四五六'", kBox, "'末'"});
    const auto* caption = question->find<OSection>("caption");
    const float top = question->bounds().top();
    int resizes = 0;
    question->resizeCallback = [&](Question*) { ++resizes; };
    ASSERT_EQ(caption->lines().size(), 1u);

    question->focus();
    // Eight digits widen the blank until the caption no longer fits on one line. The question must
    // grow downwards with its top in place, and the cursor must keep its actions through the new
    // layout.
    pressKeys(pupil, "12345678");
    EXPECT_EQ(caption->lines().size(), 2u);
    EXPECT_NEAR(question->bounds().top(), top, 0.01);
    EXPECT_TRUE(question->find("cursor")->hasActions());

    pressKeys(pupil, "\b\b\b\b\b\b");
    EXPECT_EQ(caption->lines().size(), 1u);
    EXPECT_TRUE(pupil.sees("末"));
    EXPECT_GE(resizes, 2);
}

TEST_F(Inputs, ADragFocusesNothingAndChoosesNothing) {
    ask({kBox, "'[br]'", kSelect, "'[br]'", kMulti});
    pupil.drag("input_0", {40, 0});
    EXPECT_FALSE(question->isFocus());

    question->setAnswer(json("['1', 'B', ['A']]"));
    pupil.drag("input_1 > option_A", {600, 0}).drag("input_2 > option_B", {600, 0});
    // No option is called Z, and the third input is not mentioned, so both keep what they had.
    question->setAnswer(json("['1', 'Z']"));
    EXPECT_EQ(question->val(), json("['1', 'B', ['A']]"));
    EXPECT_EQ(stateOf("input_1", "B"), "select");
}

TEST_F(Inputs, MultipleChoiceTogglesAndNeverCompletes) {
    ask({kMulti}, "[{'type': 'string', 'value': ['A', 'C']}]");
    int changes = 0;
    question->changeCallback = [&](Question*) { ++changes; };
    // The second tap on B takes it back, which leaves C and A. The order of choosing does not
    // matter to the solution.
    pupil.tap("option_C").tap("option_B").tap("option_A").tap("option_B");
    EXPECT_TRUE(question->isRight());
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(question->getOptions(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Inputs, TypingGoesOnFromARestoredAnswer) {
    ask({kTof, kBox});
    question->setAnswer(json("['F', '12']"));  // the restored choice hands the focus on
    pressKeys(pupil, "3");
    EXPECT_EQ(question->val(), json("['F', '123']"));
}

TEST_F(Inputs, ResultsMarkTheOptionsAndLockEveryInput) {
    ask({kMulti, kTof, kBox}, "[{'type': 'string', 'value': ['A', 'C']}, {'type': 'bool', 'value': 'F'}]");
    question->setAnswerResult(json("[['A', 'B'], 'T']"));
    // A was chosen rightly and C was missed, and both show as the solution. B was chosen wrongly
    // and shows as the pupil's answer.
    EXPECT_EQ(stateOf("input_0", "A") + stateOf("input_0", "B") + stateOf("input_0", "C"), "solutionanswersolution");
    EXPECT_EQ(stateOf("input_1", "A") + stateOf("input_1", "B"), "answersolution");

    pupil.tap("input_0 > option_B").tap("input_2");
    question->focus();
    EXPECT_FALSE(question->isFocus());
    // A result is only shown, not entered, so the inputs themselves remain empty.
    EXPECT_EQ(question->val(), json("[[], '', '']"));
}

TEST_F(Inputs, SolutionsAndAnswersHaveADisplayForm) {
    ask({kMulti, kMixed}, "[{'value': ['A', 'B']}, {'value': [1, 2, 3]}, {'value': 'x'}]");
    // Choices are joined within brackets, and a list of three becomes a fraction with the integer
    // part last. The third solution is shown too, though there are only two inputs.
    EXPECT_EQ(question->getSolutionObjectJson(), json(R"([['(', 'A', ',  ', 'B', ')'], ', ',
        {'type': 'fraction', 'value': {'numerator': 1, 'denominator': 2, 'integer': 3}}, ', ', 'x'])"));
    EXPECT_EQ(question->getAnswerObjectJson("A"), "A");
    EXPECT_FALSE(question->isRight());

    // True and false read as the options that the pupil saw.
    ask({kTof, kTof}, "[{'type': 'bool', 'value': 'F'}, {'type': 'bool', 'value': 't'}]");
    // F reads as B and T as A, and a small t counts as well. An empty answer stays empty.
    EXPECT_EQ(question->getSolutionObjectJson(), json("['B', ', ', 'A']"));
    EXPECT_EQ(question->getAnswerObjectJson(json("['T', '']")), json("['A', ', ', '']"));

    // With no input and an empty list of solutions nothing can be wrong, but a solution of null is
    // not counted as right.
    ask({"'no input'"});
    EXPECT_TRUE(question->isRight());
    ask({"'no input'"}, "null");
    EXPECT_FALSE(question->isRight());
    EXPECT_TRUE(question->getSolutionObjectJson().isNull());
}

TEST_F(Inputs, WidePadHasAMinusKey) {
    EXPECT_EQ(keyboard->child("key_45"), nullptr);
    // The style has to be set before a pad is created. The fixture's pad was made earlier and has
    // no such key, 45 being the character code of the minus sign.
    UserDefaults::getInstance()->setString("keyboard_style", "down");
    auto* wide = put(KsKeyboard::create()).at(600, 515).in(stage());
    EXPECT_EQ(wide->child("key_45")->position(), Vec2(850, 255));
    pupil.picture("question-digit-pads");
}

}  // namespace
}  // namespace qm::test
