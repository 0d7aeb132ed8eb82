/*
 * Shows the mistakes of one category as pages of a book, fetching their questions in batches. The
 * book asks for a page through loadPage, which makes sure its batch is in Player before fillPage
 * builds the content; turning a page only renews the heading, the video and the page log. Both
 * paths find the question through questionOfPage and must cope with a batch that has not come yet.
 */
#include "exercise/review/MistakeDetailPanel.h"

#include "exercise/common/ExplanationBook.h"
#include "exercise/common/ExplanationPage.h"
#include "exercise/common/QuestionText.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kBatchSize = 30;

// Pages and batches both count from 1: page 30 is the last of batch 1, and page 31 opens batch 2
// at index 0.
int batchOfPage(int page) {
    return (page - 1) / kBatchSize + 1;
}

RequestParams batchRead(int categoryId, int batch) {
    return {{"type", "m_questions"}, {"category_id", categoryId}, {"page", batch}};
}

}  // namespace

void MistakeDetailPanel::willLoad() {
    addDependSheet("mistake");
    setBackground(kDimmed);
    setLoading(LoadingPanel::create(false, true, true));
    preloadBeforeEnter(this, batchRead(categoryId(), 1), !isReturning());
}

void MistakeDetailPanel::willEnter() {
    book_ = put(ExplanationBook::create(this, intent["mistake_count"].asInt(), "mistake")).named("container").in(root);
    title_ = putBoldLabel(intent["category_name"].asString() + "：", 52, kPaperInk)
                 .anchored(anchor::kLeft)
                 .at(60, screenHeight() - 90)
                 .named("title_name")
                 .in(book_);
    // Both callbacks are set before open(), so that the book can already use them for its first
    // page.
    book_->pageLoadCallback = [this](VuiScrollView* scroll, int page) { loadPage(scroll, page); };
    book_->pageChangedCallback = [this](int page) {
        showHeadingOf(page);
        logPageView(format("/Quillmoor/error_questions.shtml?cid=%d&no=%d", categoryId(), page));
    };
    book_->open();
}

const Json& MistakeDetailPanel::questionOfPage(int page) const {
    return Player::me()->getMQuestions(categoryId(), batchOfPage(page))[(page - 1) % kBatchSize];
}

void MistakeDetailPanel::loadPage(VuiScrollView* scroll, int page) {
    const auto overlay = LoadingPanel::create(true, true, true);
    const auto arrived = [this, scroll, page, overlay](bool ok, const std::string& message) {
        overlay->removeFromParent();
        ok ? fillPage(scroll, page) : toastError(message);
    };
    // A false result is taken to mean that the batch is still to come, and only then does the
    // overlay go up. The callback holds it too, and removes it whether the request succeeds or
    // fails.
    if (!Player::me()->preload(batchRead(categoryId(), batchOfPage(page)), arrived, this)) {
        put(overlay).named("loading").z(1000).in(root);
    }
}

void MistakeDetailPanel::fillPage(VuiScrollView* scroll, int page) {
    const Json& question = questionOfPage(page);
    // With no question for this page in the batch, the page is left unfilled.
    if (question.isNull()) return;
    ExplanationBook::fillPage(scroll, createInnerContent(question));
    // The pupil may have turned to the page before its batch came.
    if (instanceData["current_page"] == page) showHeadingOf(page);
}

void MistakeDetailPanel::showHeadingOf(int page) {
    const Json& question = questionOfPage(page);
    // Until the batch is there, the category's name comes from the intent, so the heading is not
    // left without one.
    const Json& category = (question.isNull() ? intent : question)["category_name"];
    title_->setString(
        UTF8Utils::ellipsis(format("%s：%s", category.asString(), question["stage_name"].asString()), 22));
    book_->showVideoOf(question);
}

RefPtr<ExplanationPage> MistakeDetailPanel::createInnerContent(Json question) {
    using enum ExplanationPage::Outcome;
    // The page is given the question's own id in place of any the record carries; the parameter is
    // taken by value because of this change.
    question.SetMember("id", question["question_id"].asInt());
    const bool selfMarked = question["type"] == object::kSelfMarkedQuestion;
    return ExplanationPage::create(question, question["answer"], question["duration"].asInt(),
                                   selfMarked ? Nothing : MyAnswer);
}

}  // namespace qm
