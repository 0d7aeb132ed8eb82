#pragma once

#include <functional>

#include "question/Question.h"

namespace qm {

/// One answered question on paper, from the top: the question with the answer marked, a line with the solution, the
/// outcome and the time taken, then the analysis, the detail and the comment. As tall as it needs to be.
class ExplanationPage : public Node {
public:
    /// What the line says after the solution.
    enum class Outcome { Right, Wrong, MyAnswer, Nothing };

    static RefPtr<ExplanationPage> create(const Json& question, const Json& answer, int seconds, Outcome outcome) {
        return makeRef<ExplanationPage>(question, answer, seconds, outcome);
    }
    ExplanationPage(const Json& question, const Json& answer, int seconds, Outcome outcome);

    /// The height has changed, as when a picture arrives.
    std::function<void()> resizeCallback;

private:
    /// Returns the height that they take.
    float addSections(object::Parser& parser, const Json& question);
    void addAnswerRow(const object::Parser& parser, float y, const Json& answer, int seconds, Outcome outcome);
    void fitQuestion();

    RefPtr<object::Question> question_;
    float questionY_ = 0;
};

}  // namespace qm
