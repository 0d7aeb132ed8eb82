/*
 * Shows one question as a caption and an answer section laid out by the given parser, and keeps
 * the inputs of both in one list. An input's position in that list also selects its solution item
 * and its value in an answer array. Listeners on the inputs move the focus or report changes and
 * completion, while a section that resizes leads back to compose. Callbacks may release the
 * question, so several methods hold a reference to it while they run.
 */
#include "question/Question.h"

#include <algorithm>

#include "base/Text.h"
#include "engine/scene/Put.h"
#include "question/inputs/OSelect.h"

namespace qm::object {

RefPtr<Question> Question::create(Parser* parser, const Json& content, const Json& solution, int id, int type) {
    return makeRef<Question>(parser, content, solution, id, type);
}

RefPtr<Question> Question::create(Parser* parser, const Json& record) {
    return create(parser, record["content"], record["solution"], record["id"].asInt(), record["type"].asInt());
}

Question::Question(Parser* parser, const Json& content, const Json& solution, int id, int type)
    : parser_(parser), solution_(solution), id_(id), type_(type) {
    setName("question");
    setAnchor(anchor::kCenter);
    // The caption is parsed first, so its inputs take the lowest indices and the solution items
    // must follow that order.
    if (const Json* caption = content.find("caption")) caption_ = addSection(*caption, "caption");
    if (const Json* answer = content.find("answer")) {
        answer_ = addSection(type == kAnswerLineQuestion ? Json::array({"答案：", *answer}) : *answer, "answer");
    }
    // Inputs are connected once both sections have added theirs, so the list no longer grows
    // afterwards.
    for (std::size_t i = 0; i < inputs_.size(); ++i) connectInput(i);
    compose();
}

OSection* Question::addSection(const Json& value, const char* name) {
    auto* section = put(parser_->parse(value)).named(name).in(this);
    // The parser lists only the inputs of its last parse, so they are copied before the next
    // section is parsed. The copies are counted references.
    inputs_.insert(inputs_.end(), parser_->inputs().begin(), parser_->inputs().end());
    section->resizeCallback = [this] { onSectionResized(); };
    return section;
}

// A touch or a key press in progress may keep an input alive for longer.
Question::~Question() {
    for (const auto& input : inputs_) input->listener = {};
}

void Question::connectInput(std::size_t index) {
    OInput& input = *inputs_[index];
    input.setName(format("input_%zu", index));
    if (!solution_[index].isNull()) input.setSolution(solution_[index]);
    // These closures hold a bare pointer to the question, which is why the destructor has to clear
    // them.
    input.listener = {
        .focused =
            [this] {
                if (focusCallback) focusCallback();
            },
        .changed = [this] { notify(changeCallback); },
        .done = [this] { onInputDone(); },
        .previous =
            [this, index] {
                if (index > 0) inputs_[index - 1]->focus();
            },
    };
}

void Question::onInputDone() {
    const RefPtr<Question> self(this);
    blur();
    // The search starts from the first input, not from the one just finished: if input 0 was
    // skipped, finishing input 1 goes back to 0.
    if (OInput* next = firstEmptyInput()) return next->focus();
    notify(completeCallback);
}

// The callback is taken by value, so it can replace or clear the member it came from while it is
// running.
void Question::notify(std::function<void(Question*)> callback) {
    const RefPtr<Question> self(this);
    if (callback) callback(this);
}

void Question::setTextalign(int align) {
    textAlign_ = align;
    compose();
}

void Question::setWidth(float width) {
    // A negative width_ stands for the parser's width, so asking for that same width before any
    // other was set changes nothing and notifies nobody.
    if (width == (width_ >= 0 ? width_ : parser_->maxWidth())) return;
    const RefPtr<Question> self(this);
    width_ = width;
    for (OSection* section : {caption_, answer_}) {
        if (section) section->setMaxWidth(width);
    }
    compose();
    notify(resizeCallback);
}

void Question::compose() {
    const float fullWidth = width_ >= 0 ? width_ : parser_->maxWidth();
    const auto place = [&](OSection* section, bool centred, float y) {
        if (section) section->setPosition(centred ? (fullWidth - section->width()) / 2 : 0, y);
    };
    // The minimum height counts only when there is a caption. With an answer of 100, a caption of
    // 60 and a minimum of 200, the answer sits at 0 and the caption at 140, leaving a gap of 40.
    const float total = std::max(heightOf(answer_) + heightOf(caption_), caption_ ? minHeight_ : 0);
    place(answer_, textAlign_ != kAlignLeft || type_ == kAnswerLineQuestion, 0);
    place(caption_, textAlign_ != kAlignLeft, total - heightOf(caption_));
    setSize({fullWidth, total});
}

void Question::onSectionResized() {
    const float before = height();
    compose();
    if (height() == before) return;
    // Keeps the top edge still as the height changes. Growing from 100 to 140 with the anchor at
    // the middle and a scale of 1 lowers y by 20, just what the upper half gained.
    setY(y() - (height() - before) * (1 - anchor().y) * scaleY());
    notify(resizeCallback);
}

Json Question::val() const {
    Json answers = Json::array();
    for (const auto& input : inputs_) answers.PushBack(input->val());
    return answers;
}

void Question::setAnswer(const Json& answers) {
    const RefPtr<Question> self(this);
    // Stops at the shorter of the two lists, so surplus answers are ignored and inputs without one
    // keep their state.
    for (std::size_t i = 0; i < std::min(inputs_.size(), answers.elements().size()); ++i)
        inputs_[i]->setAnswer(answers[i]);
}

void Question::setAnswerResult(const Json& answers) {
    // An answer that is not an array is treated as the single entry for input 0.
    const auto entries = answers.isArray() ? answers.elements() : std::span(&answers, 1);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        // Locking comes before the check for an entry, so inputs without an answer are locked too.
        inputs_[i]->lock();
        if (i < entries.size()) inputs_[i]->setAnswerResult(entries[i], solution_[i]);
    }
}

bool Question::isRight(unsigned flags) const {
    const Json answers = val();
    const auto matches = [flags](const Json& item, const Json& answer) { return compareAnswer(item, answer, flags); };
    // The lengths must agree as well as the items, and a solution that is not an array is never
    // right.
    return solution_.isArray() && std::ranges::equal(solution_.elements(), answers.elements(), matches);
}

void Question::focus() {
    const RefPtr<Question> self(this);
    // Runs even for a question without inputs. The first empty input is looked up afterwards, so
    // it reflects what the callback did.
    if (focusCallback) focusCallback();
    if (inputs_.empty()) return;
    OInput* empty = firstEmptyInput();
    (empty ? empty : inputs_.back().get())->focus();
}

void Question::blur() {
    for (const auto& input : inputs_) input->blur();
}

OInput* Question::firstEmptyInput() const {
    const auto found = std::ranges::find_if(inputs_, [](const auto& input) { return input->isEmpty(); });
    return found == inputs_.end() ? nullptr : found->get();
}

bool Question::isFocus() const {
    return std::ranges::any_of(inputs_, [](const auto& input) { return input->isFocus(); });
}

bool Question::isEmpty() const {
    return firstEmptyInput() != nullptr;
}

bool Question::hasTextInput() const {
    return std::ranges::any_of(inputs_, [](const auto& input) { return input->isTyped(); });
}

std::vector<std::string> Question::getOptions() const {
    std::vector<std::string> tags;
    for (const auto& input : inputs_) {
        if (const auto* choice = dynamic_cast<const OSelect*>(input.get()))
            std::ranges::copy(choice->getOptions(), std::back_inserter(tags));
    }
    return tags;
}

Json Question::parseOneAnswer(const Json& value, std::size_t index) const {
    // A value beyond the last input has no input to format it and is shown as it is.
    return index < inputs_.size() ? inputs_[index]->display(value) : value;
}

Json Question::getAnswerObjectJson(const Json& answers) const {
    if (!answers.isArray()) return answers;
    Json display = Json::array();
    for (std::size_t i = 0; i < answers.elements().size(); ++i) {
        // Separators are elements of their own: two answers give three entries, with ", " in the
        // middle.
        if (i > 0) display.PushBack(", ");
        display.PushBack(parseOneAnswer(answers[i], i));
    }
    return display;
}

Json Question::getSolutionObjectJson() const {
    // A solution that is a single object is shown through input 0.
    if (!solution_.isArray()) return parseOneAnswer(solution_["value"], 0);
    Json values = Json::array();
    for (const Json& item : solution_.elements()) values.PushBack(item["value"]);
    return getAnswerObjectJson(values);
}

}  // namespace qm::object
