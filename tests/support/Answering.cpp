#include "tests/support/Answering.h"

#include <algorithm>
#include <stdexcept>

#include "base/Text.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"
#include "question/inputs/OSelect.h"
#include "question/inputs/OTof.h"
#include "question/keyboards/KeyCodes.h"

namespace qm::test {
namespace {

using object::OInput;
using Kind = OInput::Kind;

void choose(Pupil& pupil, const OInput& input, const Json& value) {
    std::string tag = value.asString();
    if (dynamic_cast<const object::OTof*>(&input)) tag = tag == "T" ? "A" : "B";
    const std::string option = input.name() + " > option_" + tag;
    pupil.scrollTo(option).tap(option);
}

void fillIn(Pupil& pupil, OInput& input, const std::vector<Json>& boxes) {
    if (!input.isFocus()) pupil.scrollTo(input.name()).tap(&input);
    for (const Json& text : boxes) pressKeys(pupil, replaceAll(text.GetContentString(), " ", "") + "\r");
}

void enter(Pupil& pupil, OInput& input, const Json& value) {
    switch (input.kind()) {
        case Kind::TextBox: return fillIn(pupil, input, {value});
        case Kind::FractionBox:
            if (value.size() > 2) return fillIn(pupil, input, {value[2], value[0], value[1]});
            return fillIn(pupil, input, {value[0], value[1]});
        case Kind::Choice: return choose(pupil, input, value);
        case Kind::MultipleChoice:
            for (const Json& tag : value.elements()) choose(pupil, input, tag);
    }
}

std::vector<Json> possibleAnswers(const OInput& input, const Json& item) {
    if (input.kind() == Kind::TextBox) return {"1", "2"};
    if (input.kind() == Kind::FractionBox) {
        if (item["value"].size() > 2) return {Json::array({"1", "7", "9"}), Json::array({"2", "7", "9"})};
        return {Json::array({"1", "7"}), Json::array({"2", "7"})};
    }
    if (dynamic_cast<const object::OTof*>(&input)) return {"T", "F"};
    std::vector<Json> answers;
    for (const std::string& tag : dynamic_cast<const object::OSelect&>(input).getOptions()) {
        answers.push_back(input.kind() == Kind::Choice ? Json(tag) : Json::array({tag}));
    }
    return answers;
}

Json wrongAnswer(const OInput& input, const Json& item) {
    for (const Json& answer : possibleAnswers(input, item)) {
        if (!object::compareAnswer(item, answer, object::kAcceptEquivalentFractions)) return answer;
    }
    throw std::runtime_error("no wrong answer to " + item.dump());
}

}  // namespace

object::Question* questionOnScreen(Pupil& pupil) {
    const auto isQuestion = [](const Node& node) {
        return dynamic_cast<const object::Question*>(&node) && node.isShown();
    };
    Node* found = nullptr;
    pupil.waitUntil([&] { return (found = Stage::getInstance()->root()->findIf(isQuestion)) != nullptr; },
                    "a question");
    return static_cast<object::Question*>(found);
}

void giveAnswer(Pupil& pupil, const Json& answers) {
    // The last Enter may replace the question.
    const RefPtr<object::Question> question = questionOnScreen(pupil);
    for (std::size_t i = 0; i < question->inputs().size(); ++i) enter(pupil, *question->inputs()[i], answers[i]);
}

void answerRightly(Pupil& pupil) {
    Json answers = Json::array();
    for (const Json& item : questionOnScreen(pupil)->solution().elements()) answers.PushBack(item["value"]);
    giveAnswer(pupil, answers);
}

void answerWrongly(Pupil& pupil) {
    const object::Question* question = questionOnScreen(pupil);
    Json answers = Json::array();
    for (const auto& input : question->inputs())
        answers.PushBack(wrongAnswer(*input, question->solution()[answers.size()]));
    giveAnswer(pupil, answers);
}

void tapTheBoard(Pupil& pupil) {
    const object::Question* question = questionOnScreen(pupil);
    const Node* board = question->parent();
    while (board && !board->clipsChildren()) board = board->parent();
    const Rect view = board ? board->worldBounds() : Rect{{}, windowSize()};
    const float questionFoot = std::max(view.y, question->worldBounds().y);
    pupil.tapAt({view.x + view.width / 4, (view.y + questionFoot) / 2});
}

void pressKeys(Pupil& pupil, std::string_view keys) {
    const std::string pi(1, static_cast<char>(kKeyPi));
    for (const char code : replaceAll(std::string(keys), kPiText, pi)) {
        pupil.tap(format("keyboard > key_%d", static_cast<KeyCode>(code)));
    }
}

std::vector<std::string> coveredByKeyboard(Pupil& pupil, const std::vector<std::string>& whats) {
    const Rect keyboard = pupil.look("keyboard")->worldBounds();
    std::vector<std::string> covered;
    for (const std::string& what : whats) {
        if (keyboard.intersects(pupil.look(what)->worldBounds())) covered.push_back(what);
    }
    return covered;
}

Json questionBank(const std::string& topic) {
    return Json::parse(files::read(buildPaths::demoContent() + "/questions/" + topic + ".json").value());
}

}  // namespace qm::test
