/*
 * Sets up a book of explanations and fills its pages on request. The book calls back with a page
 * number from 1, which leads to the question, its log and then the finished page. Everything is
 * read from the intent, which must stay unchanged while the book is open.
 */
#include "exercise/common/ExplainPanel.h"

#include "base/JsonTools.h"
#include "exercise/common/ExplanationBook.h"
#include "exercise/common/ExplanationPage.h"
#include "exercise/common/QuestionText.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void ExplainPanel::willEnter() {
    logPageView("/Quillmoor/explain.shtml");
    const Json& data = intent["data"];
    // A round left after 3 of 10 questions has 3 logs and so gets 3 pages.
    const auto pages = std::min(data["questions"].elements().size(), data["logs"].elements().size());

    auto* book =
        put(ExplanationBook::create(this, static_cast<int>(pages), intent["from"])).named("container").in(root);
    putBoldLabel("题目解析", 60, kPaperInk).anchored(anchor::kLeft).at(60, screenHeight() - 90).in(book);
    // Both callbacks are set before open(), so that they are in place for whatever the book loads
    // first.
    book->pageLoadCallback = [this](VuiScrollView* scroll, int page) { loadPage(scroll, page); };
    book->pageChangedCallback = [this, book](int page) { book->showVideoOf(questionOfPage(page)); };
    book->open();
}

void ExplainPanel::loadPage(VuiScrollView* scroll, int page) const {
    const Json& question = questionOfPage(page);
    // Found by id, because logs follow the order of answering and pages that of the questions.
    // Without a log the page is left unfilled.
    const Json& log = elementById(intent["data"]["logs"], question["id"].asInt());
    if (log.isNull()) return;
    ExplanationBook::fillPage(
        scroll, createInnerContent(question, log["answer"], log["duration"].asInt(), log["is_right"].asInt() != 0));
}

RefPtr<ExplanationPage> ExplainPanel::createInnerContent(const Json& question, const Json& answer, int duration,
                                                         bool isRight) {
    using enum ExplanationPage::Outcome;
    // An answer that was not right counts as wrong outright only for a self-marked question; for
    // other types it is presented as the pupil's own answer.
    const auto whenWrong = question["type"].asInt() == object::kSelfMarkedQuestion ? Wrong : MyAnswer;
    return ExplanationPage::create(question, answer, duration, isRight ? Right : whenWrong);
}

}  // namespace qm
