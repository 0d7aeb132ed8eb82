#pragma once

#include <functional>

#include "question/Judging.h"
#include "question/Parser.h"
#include "question/inputs/OInput.h"

namespace qm::object {

// The values of a question record's "type" that change how it is shown.
inline constexpr int kAnswerLineQuestion = 1;  // the answer goes on a centred line of its own
inline constexpr int kSelfMarkedQuestion = 4;  // answered on paper; the pupil says whether it was right

// One question on screen, anchored at its centre: the caption above the answer, with the inputs of both. Finishing
// one input moves the focus to the next empty one.
//
// An answer is an array with one value per input: the text of a blank, [numerator, denominator, integer part] of a
// fraction, the tag of a choice, the tags of a multiple choice, "T" or "F". Solution item i belongs to input i.
class Question : public Node {
public:
    static RefPtr<Question> create(Parser* parser, const Json& content, const Json& solution, int id, int type);
    // From the "content", "solution", "id" and "type" of a question record.
    static RefPtr<Question> create(Parser* parser, const Json& record);
    Question(Parser* parser, const Json& content, const Json& solution, int id, int type);
    ~Question() override;

    int id() const { return id_; }
    int type() const { return type_; }
    const Json& solution() const { return solution_; }
    const std::vector<RefPtr<OInput>>& inputs() const { return inputs_; }

    // Takes effect with the next `compose`. The caption keeps to the top and the answer to the bottom.
    void setMinHeight(float height) { minHeight_ = height; }
    // 1 aligns left and anything else centres. Composes.
    void setTextalign(int align);
    void compose();
    // Breaks the lines within another width than the parser's, and composes.
    void setWidth(float width);

    Json val() const;
    // Restores a saved answer. Restoring a choice counts as making it, for the callbacks too.
    void setAnswer(const Json& answers);
    // Shows the answers marked right or wrong, and locks every input for good.
    void setAnswerResult(const Json& answers);
    // See kAcceptEquivalentFractions.
    bool isRight(unsigned flags = 0) const;

    // Focuses the first empty input, or else the last.
    void focus();
    void blur();
    bool isFocus() const;
    // Some input is empty.
    bool isEmpty() const;
    bool hasTextInput() const;
    // The tags of all options, in order.
    std::vector<std::string> getOptions() const;

    // What `Parser::parse` takes to show the solution (null when there is none) or an answer.
    Json getSolutionObjectJson() const;
    Json getAnswerObjectJson(const Json& answers) const;

    // The question stays alive while it runs any of these.
    std::function<void()> focusCallback;
    // A choice was made or changed.
    std::function<void(Question*)> changeCallback;
    // The last empty input was filled and confirmed.
    std::function<void(Question*)> completeCallback;
    // The height changed by itself, as a picture arrived or a line wrapped. The top edge has stayed where it was;
    // whoever scrolls the question makes room for it here.
    std::function<void(Question*)> resizeCallback;

private:
    static constexpr int kAlignLeft = 1;

    OSection* addSection(const Json& value, const char* name);
    void connectInput(std::size_t index);
    OInput* firstEmptyInput() const;
    void onInputDone();
    void onSectionResized();
    void notify(std::function<void(Question*)> callback);
    Json parseOneAnswer(const Json& value, std::size_t index) const;

    RefPtr<Parser> parser_;
    Json solution_;
    int id_;
    int type_;
    int textAlign_ = kAlignLeft;
    float minHeight_ = 0;
    float width_ = -1;  // the parser's
    OSection* caption_ = nullptr;
    OSection* answer_ = nullptr;
    std::vector<RefPtr<OInput>> inputs_;
};

}  // namespace qm::object
