/*
 * Poses questions on a bare scene, answers them through the real keyboard and options, and checks
 * marking, layout and pictures. A record goes through served, which fills in the service's
 * address, then through a parser into a Question on a fresh page, so one question at a time is on
 * the screen. The fixture keeps the current scene's root and a count of completed answers. Some
 * tests use a record written here; others go through the question bank topic by topic, to answer
 * its questions, to check the extra keys and to draw a gallery of the notation.
 */
#include "base/Text.h"
#include "engine/io/Files.h"
#include "engine/render/ColorLayer.h"
#include "engine/scene/Put.h"
#include "hosts/desktop/BuildPaths.h"
#include "question/elements/LineNode.h"
#include "question/elements/OImage.h"
#include "question/inputs/RichTextinput.h"
#include "question/keyboards/KeyboardManager.h"
#include "question/keyboards/RichKeyboard.h"
#include "tests/question/QuestionFixture.h"
#include "tests/support/Answering.h"
#include "tests/support/Journey.h"

namespace qm::test {
namespace {

using namespace object;

constexpr Color kBoard{38, 78, 70};
constexpr Color kPaper{255, 250, 232};
constexpr const char* kTopics[] = {"fractions", "arithmetic", "algebra", "senior_math", "chemistry"};

// The blanks are numbered from 1 in the order of the solutions, while their nodes are named from
// input_0. The groups ate 9 + 12 = 21 pieces, and 21 / 8 is 2 and 5/8, stored as [5, 8, 2]:
// numerator, denominator, whole number.
constexpr const char* kPizzaParty = R"({'id': 1, 'type': 3, 'content': {
    'caption': ['班级联欢会上，每个比萨都平均分成 8 块。两个小组吃掉的块数记在下面的表里，桌上剩下的比萨如图。两个小组一共吃了',
        {'type': 'text', 'index': 1}, '块，也就是', {'type': 'fraction', 'index': 2, 'value': {'integer': ''}}, '个比萨。',
        {'type': 'img', 'value': {'src': '{base}/files/questions/pizza.png', 'width': 60, 'height': 60, 'style': 'float'}},
        {'type': 'table', 'value': [[{'value': '小组'}, {'value': '第一组'}, {'value': '第二组'}],
                                    [{'value': '块数'}, {'value': 9}, {'value': 12}]]}],
    'answer': ['哪组吃得多？', {'type': 'select', 'index': 3, 'options': [{'tag': 'A', 'option': '第一组'}, {'tag': 'B', 'option': '第二组'}]},
        '　　剩下的超过半个。', {'type': 'tof', 'index': 4}]},
    'solution': [{'type': 'integer', 'value': 21}, {'type': 'fraction', 'value': [5, 8, 2]},
                 {'type': 'string', 'value': 'B'}, {'type': 'bool', 'value': 'F'}]})";

class QuestionJourney : public Journey {
protected:
    QuestionJourney() {
        launchWithoutScenes();
        // Registered before a scene opens, so that the first question to take the focus finds its
        // keyboard.
        KeyboardManager::getInstance()->regKeyboard(RichKeyboard::create(), KeyboardType::Answer);
        openScene();
    }

    void openScene() {
        VDirector::getInstance()->startScene(makeRef<VScene>());
        // The root belongs to the scene, so it is fetched again with each new one; nodes of the
        // earlier scene must not be used after this.
        root = awaitScene<VScene>()->root;
    }

    Node* newPage(Color color) {
        // Removing the old page takes its question along, so a pointer from an earlier pose must
        // not be used after the next one.
        root->removeChildByName("page");
        return put(ColorLayer::create(color)).named("page").in(root);
    }

    // Replaces the placeholder in the record's whole text, so it is found however deeply a picture
    // is nested, as in a table or an option.
    Json served(const Json& record) const { return Json::parse(replaceAll(record.dump(), "{base}", service.origin())); }

    Question* pose(const Json& record, bool onPaper = false) {
        const auto parser =
            Parser::create("Arial-BoldMT", "Symbola.ttf", 48, onPaper ? Color{162, 151, 100} : kWhite, 1600);
        if (onPaper) parser->optionStyle = Parser::OPTIONSTYLE_S1;
        auto* question = put(Question::create(parser, served(record)))
                             .anchored(anchor::kTopLeft)
                             .at(100, 1030)
                             .in(newPage(onPaper ? kPaper : kBoard));
        // The count runs over all questions posed in a test and is not reset by pose.
        question->completeCallback = [this](Question*) { ++completions; };
        return question;
    }

    Question* poseImage(const std::string& url) {
        const Json image{{"type", "img"}, {"value", {{"src", url}}}};
        return pose({{"content", {{"caption", Json::array({"看图", image, "[br]回答"})}}}});
    }

    void awaitPictures() {
        const auto isPending = [](const Node& node) {
            const auto* image = dynamic_cast<const OImage*>(&node);
            // A picture that failed counts as pending too, so this wait suits only pages whose
            // pictures can all be loaded.
            return image && image->state() != OImage::State::Loaded;
        };
        pupil.waitUntil([&] { return !root->findIf(isPending); }, "the pictures").step(2);
    }

    Node* root = nullptr;
    int completions = 0;
};

TEST_F(QuestionJourney, AnsweredRestoredAndMarked) {
    const Json record = json(kPizzaParty);
    Question* question = pose(record);
    awaitPictures();
    pupil.tap("input_0");
    // The backspace turns 22 into 21, and each return moves to the next field. The fraction is
    // typed as 2, 5, 8, whole number first, although its value is kept as 5, 8, 2.
    pressKeys(pupil, "22\b1\r2\r5\r8");
    pupil.picture("question-typing");
    pressKeys(pupil, "\r");
    pupil.waitUntilGone("keyboard").tap("input_2 > option_B");
    // Three of the four blanks are filled, so the question is not complete; the last option
    // completes it exactly once.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(question->isRight());
    pupil.tap("input_3 > option_B");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(question->isRight());
    pupil.picture("question-answered");

    const Json saved = question->val();
    EXPECT_EQ(saved, json("['21', ['5', '8', '2'], 'B', 'F']"));
    // A fresh question given the saved value must return the same value, so saving and restoring
    // lose nothing.
    question = pose(record);
    question->setAnswer(saved);
    EXPECT_EQ(question->val(), saved);

    question = pose(record, true);
    // The numerator 3 and the choice A are wrong. A marked question ignores taps: no keyboard
    // opens, and both the pupil's A and the right B stay marked. The underlines of a right and a
    // wrong blank differ in colour.
    question->setAnswerResult(json("['21', ['3', '8', '2'], 'A', 'F']"));
    pupil.tap("input_0").tap("input_2 > option_B").wait(0.3f);
    EXPECT_FALSE(pupil.sees("keyboard"));
    EXPECT_TRUE(pupil.sees("input_2 > option_A > answer") && pupil.sees("input_2 > option_B > solution"));
    EXPECT_TRUE(pupil.sees("input_3 > option_B > solution"));
    EXPECT_NE(pupil.look<LineNode>("input_0 > underline")->strokeColor(),
              pupil.look<LineNode>("input_1 > underline")->strokeColor());
    pupil.picture("question-marked");
}

TEST_F(QuestionJourney, KeyboardOffersExtraKeysAndMakesWay) {
    Question* question = pose(
        json(R"({'content': {'caption': ['底面半径为 r、高为 h 的圆柱，侧面积是', {'type': 'text', 'index': 1}, '。']},
                                       'solution': [{'type': 'richtext', 'value': '2πrh'}]})"));
    question->focus();
    pressKeys(pupil, "2πrh");
    EXPECT_TRUE(question->isRight());
    EXPECT_EQ(pupil.read("keyboard > display"), "2πrh");
    EXPECT_EQ(pupil.findAll("extra_keys > key_0").size(), 2u);
    // Keys are named by character code, so 104 is h and 114 is r: h must be placed lower than r.
    EXPECT_LT(pupil.look("key_104")->y(), pupil.look("key_114")->y());
    pupil.picture("question-extra-keys");

    // A tap on the keyboard's own display keeps the focus; a tap outside gives it up and closes
    // the keyboard.
    pupil.tap("keyboard > display").wait(0.3f);
    EXPECT_TRUE(question->isFocus());
    pupil.tapAt({300, 300}).waitUntilGone("keyboard");
    EXPECT_FALSE(question->isFocus());

    // A sign to fill in is chosen from all three, and the keys show what they type.
    const Json compare = questionBank("fractions")[7];
    // The question is picked by its position in the bank, so the test stops here if another one
    // has taken that place.
    ASSERT_EQ(compare["id"], 1008);
    question = pose(compare);
    question->focus();
    pupil.waitFor("keyboard").wait(0.3f).picture("question-compare-keys");
    for (const char* sign : {"<", "=", ">"}) {
        // The code of the sign forms the name, so < is looked up as key_60, = as key_61 and > as
        // key_62.
        EXPECT_TRUE(pupil.sees(format("extra_keys > key_%d", sign[0]))) << sign;
        EXPECT_EQ(pupil.read(format("extra_keys > key_%d", sign[0])), sign);
    }
    pressKeys(pupil, "<");
    EXPECT_FALSE(question->isRight());
    pressKeys(pupil, "\b>");
    EXPECT_TRUE(question->isRight());

    // A scene that opens while it is out gets it afresh.
    question->focus();
    // The scene is replaced while the keyboard is out. It must count as hidden afterwards, and
    // still serve a question in the new scene.
    openScene();
    EXPECT_FALSE(KeyboardManager::getInstance()->isKeyboardShowed());
    question = pose(questionBank("arithmetic")[0]);
    answerRightly(pupil);
    EXPECT_TRUE(question->isRight());
}

TEST_F(QuestionJourney, PictureMakesRoomForItselfAndEnlarges) {
    Question* question = poseImage("{base}/files/questions/triangle.png");
    // Taken before the picture has loaded, to show that the question grows once it has. The text
    // after the picture must then lie wholly below it.
    const float before = question->height();
    awaitPictures();
    EXPECT_GT(question->height(), before);
    EXPECT_GT(pupil.look("image")->worldBounds().y, pupil.look("回答")->worldBounds().top());

    const std::size_t layers = root->children().size();
    pupil.tap("image").step();
    // Enlarging puts exactly one more child on the root, beside the page.
    EXPECT_EQ(root->children().size(), layers + 1);
}

TEST_F(QuestionJourney, FileThatIsNoPictureIsFetchedAnew) {
    poseImage(service.addFile("figure.png", "<html>"));
    pupil.waitFor("preload_reload").picture("question-picture-failed");
    // The address stays the same and only the content changes, so the picture can appear only if
    // the tap fetches the file again.
    service.addFile("figure.png", files::read(buildPaths::demoFiles() + "/questions/ribbon.png").value());
    pupil.tap("image").waitFor("picture");
    EXPECT_FALSE(pupil.sees("preload_reload"));
}

TEST_F(QuestionJourney, EveryQuestionOfTheBankCanBeAnswered) {
    std::set<int> ids;
    for (const char* topic : kTopics) {
        const Json bank = questionBank(topic);
        for (const Json& record : bank.elements()) {
            SCOPED_TRACE(record["id"].asInt());
            EXPECT_TRUE(ids.insert(record["id"].asInt()).second);
            if (record["type"] == kSelfMarkedQuestion) continue;

            const Question* question = pose(record);
            answerRightly(pupil);
            EXPECT_TRUE(question->isRight());
            // Posed again so that the wrong answer starts from empty blanks. It must fill
            // something in and stay wrong even when equivalent fractions are accepted.
            question = pose(record);
            answerWrongly(pupil);
            EXPECT_FALSE(question->isEmpty() || question->isRight(kAcceptEquivalentFractions));
        }
    }
}

TEST_F(QuestionJourney, NoKeyboardOffersOnlyTheAnswer) {
    // A keyboard whose one extra key is the whole answer gives it away.
    for (const char* topic : kTopics) {
        const Json bank = questionBank(topic);
        for (const Json& record : bank.elements()) {
            // Searches the record's text, which works as long as dump writes no space after the
            // colon.
            if (record["content"].dump().find("\"type\":\"text\"") == std::string::npos) continue;
            for (const Json& solution : record["solution"].elements()) {
                const std::string keys = RichTextinput::keysToAnswer(solution);
                // True when every character equals the first: xx passes for one key, x+ does not.
                // Such a keyboard fails the test if the answer is that very character. The empty
                // case is excluded first, as it would count as one key too.
                const bool onlyOneKey = !keys.empty() && keys.find_first_not_of(keys[0]) == std::string::npos;
                EXPECT_FALSE(onlyOneKey && solution["value"] == keys.substr(0, 1)) << record["id"].asInt();
            }
        }
    }
}

// The first question of the bank that uses each type, in order and without repeats.
std::vector<Json> samplesOfEveryType() {
    std::vector<std::string> wanted = split(
        "string latex richtext merge img fraction script pc root equation average overline underline strike grid "
        "matrix sum limit arc vector repeating arrow equalmark underbrace valence parallelequal chemequation "
        "verticalmark table text select multiselect tof",
        ' ');
    std::vector<Json> samples;
    for (const char* topic : kTopics) {
        const Json bank = questionBank(topic);
        for (const Json& record : bank.elements()) {
            Json sample = Json::array();
            for (const Json& part :
                 {record["content"]["caption"], record["content"]["answer"], record["analyze"], record["detail"]}) {
                // Parts that a record lacks are skipped; each of the others ends with a line
                // break, so that they stack in one block.
                if (!part.isNull()) sample.PushBack(Json::array({part, "[br]"}));
            }
            if (record["type"] == kSelfMarkedQuestion) sample.PushBack(record["solution"][0]["value"]);
            const auto isUsed = [text = sample.dump()](const std::string& type) {
                return text.find("\"type\":\"" + type + "\"") != std::string::npos;
            };
            // A question is kept if it removes at least one type still wanted. One with a fraction
            // and a table removes both, so a later one with only a fraction is passed over.
            if (std::erase_if(wanted, isUsed) > 0) samples.push_back(sample);
        }
    }
    EXPECT_EQ(join(wanted, " "), "") << "types that the bank does not use";
    return samples;
}

TEST_F(QuestionJourney, NotationGallery) {
    constexpr float kScale = 0.75f;
    constexpr float kColumn = 940;
    constexpr Vec2 kCorner{40, 1060};
    // The width is given before scaling: (940 - 50) / 0.75 is about 1187, which shrinks to 890 and
    // leaves 50 between the columns.
    const auto parser = boardParser((kColumn - 50) / kScale);
    Node* page = newPage(kBoard);
    Vec2 pen = kCorner;
    int pages = 0;
    const auto turnPage = [&] {
        awaitPictures();
        pupil.picture(format("question-notation-%d", ++pages));
        page = newPage(kBoard);
        pen = kCorner;
    };
    for (const Json& sample : samplesOfEveryType()) {
        const auto block = parser->parse(served(sample));
        const float height = block->height() * kScale + 30;
        // The pen's y is the room left above the bottom edge. A block taller than that starts at
        // the top of the next column: x goes from 40 to 980, and then to 1920, which exceeds 1880
        // and turns the page.
        if (height > pen.y) pen = {pen.x + kColumn, kCorner.y};
        if (pen.x > 2 * kColumn) turnPage();
        put(block).anchored(anchor::kTopLeft).scaled(kScale).at(pen).in(page);
        pen.y -= height;
    }
    // Pages are saved only when they are turned, so the last one needs a turn of its own.
    turnPage();
}

}  // namespace
}  // namespace qm::test
