/*
 * Builds the page from the bottom up, because y grows upwards and the question, whose height can
 * still change, stands on top where nothing else has to move. `addSections` returns the height it
 * used, the answer row and a dividing line follow above it, and `fitQuestion` places the question
 * and sizes the page, again after each resize of the question.
 */
#include "exercise/common/ExplanationPage.h"

#include "engine/render/DrawNode.h"
#include "exercise/common/QuestionText.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kTextWidth = kScreenWidth - 150;
constexpr float kMargin = 50;
constexpr float kRowGap = 80;

RefPtr<Node> words(const std::string& text, Color color = kPaperInk) {
    return putBoldLabel(text, 48, color).node();
}

// The solution and the pupil's answer are parts of the question, and share what it may lay out.
RefPtr<object::Parser> partParser(Color color, const object::Parser& question) {
    const auto parser = questionParser(color, kTextWidth);
    parser->shareAllowance(question);
    return parser;
}

}  // namespace

ExplanationPage::ExplanationPage(const Json& question, const Json& answer, int seconds, Outcome outcome) {
    const auto parser = questionParser(kPaperInk, kTextWidth);
    parser->optionStyle = object::Parser::OPTIONSTYLE_S1;
    parser->shareAllowance();
    question_ = object::Question::create(parser, question);

    // Each step adds one row gap of 80. With no sections the row is at 80, the line at 160 and the
    // question at 240.
    const float rowY = addSections(*parser, question) + kRowGap;
    addAnswerRow(*parser, rowY, answer, seconds, outcome);
    put(DrawNode::create())
        .at(0, rowY + kRowGap)
        .in(this)
        ->drawSegment({15, 0}, {kScreenWidth - 80, 0}, 1, {212, 199, 138});

    questionY_ = rowY + 2 * kRowGap;
    put(question_).anchored(anchor::kBottomLeft).in(this);
    question_->setMinHeight(150);
    question_->compose();
    question_->setAnswerResult(answer);
    question_->resizeCallback = [this](object::Question*) { fitQuestion(); };
    fitQuestion();
}

float ExplanationPage::addSections(object::Parser& parser, const Json& question) {
    float y = 0;
    // Runs backwards, so that the first section of the list ends up highest. If a text reaches up
    // to 250, its heading goes to 280 and the next text to 350.
    for (auto section = kExplanationSections.rbegin(); section != kExplanationSections.rend(); ++section) {
        if (question[section->member].isNull()) continue;
        const float top = put(parser.parse(question[section->member])).at(kMargin, y + 50).in(this)->bounds().top();
        putSprite(section->heading).at(110, top + 30).in(this);
        y = top + 50;
    }
    return y;
}

void ExplanationPage::addAnswerRow(const object::Parser& parser, float y, const Json& answer, int seconds,
                                   Outcome outcome) {
    put(words("正确答案：")).at(165, y).in(this);

    float x = 280;
    const auto append = [&](RefPtr<Node> node, float gapAfter = 0) {
        // The node is placed at the old x, and only then does x move on by its width and gap.
        x += put(node).anchored(anchor::kLeft).at(x, y).in(this)->width() + gapAfter;
    };
    append(partParser(kSolutionGreen, parser)->parse(question_->getSolutionObjectJson()), 100);
    if (outcome == Outcome::Right) append(words("回答正确"));
    if (outcome == Outcome::Wrong) append(words("回答错误", kMistakeRed));
    if (outcome == Outcome::MyAnswer) {
        append(words("我的答案："));
        const auto mine = partParser(kMistakeRed, parser)->parse(question_->getAnswerObjectJson(answer));
        mine->setName("myAnswer");
        append(mine, 100);
    }
    // The time starts at 1200 to line up between pages, and further right only when the row has
    // already run past that.
    x = std::max(x, 1200.f);
    append(words(format("答题用时：%d 秒", seconds)));
}

void ExplanationPage::fitQuestion() {
    question_->setPosition(kMargin, questionY_);
    setSize({kScreenWidth - 50, questionY_ + question_->height() + 5});
    // Still empty when the constructor calls this, hence the check.
    if (resizeCallback) resizeCallback();
}

}  // namespace qm
