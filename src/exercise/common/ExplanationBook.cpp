/*
 * Lays out a paged reader and keeps it in step with the panel behind it. The constructor builds
 * the pager, the labels and the buttons, and `open` then scrolls to the page stored in the panel's
 * instance data. Page changes run through `onPageChanged`, which sets the arrows and the number,
 * stores the page and passes it on. Both public callbacks must be set before a page loads or
 * changes, because they are called without a check for an empty function.
 */
#include "exercise/common/ExplanationBook.h"

#include "exercise/common/BoxBackgroundPanel.h"
#include "exercise/common/ExplanationPage.h"
#include "exercise/common/QuestionText.h"
#include "exercise/video/ExplainVideoScene.h"
#include "services/screen/ScreenKit.h"

namespace qm {

ExplanationBook::ExplanationBook(VPanel* panel, int pages, Json from) : panel_(panel), from_(std::move(from)) {
    put(BoxBackgroundPanel::create(screenHeight() - 205)).anchored(anchor::kBottom).at(kMiddleX, 60).in(this);
    addPager(pages);
    addPageNumber(pages);
    addButtons();
    // An empty record hides the video button and shows the notice. It also blanks the stored URLs,
    // so a newly built book offers no video until `showVideoOf` gets a question.
    showVideoOf({});
}

void ExplanationBook::addPager(int pages) {
    pager_ =
        put(VPageLayout::create()).sized(kScreenWidth - 50, screenHeight() - 215).at(26, 65).named("pager").in(this);
    pager_->lockDirection = true;
    pager_->setPages(pages);
    pager_->pageChangedCallback = [this](int page, int count, int) { onPageChanged(page, count); };
    pager_->pageLoadCallback = [this](Node* pageNode, int page) {
        auto* scroll = put(VuiScrollView::create()).sized(pageNode->size()).named("scroll").in(pageNode);
        scroll->yieldHorizontal = true;
        scroll->setBounceEnabled(true);
        pageLoadCallback(scroll, page);
    };
}

void ExplanationBook::addPageNumber(int pages) {
    // Both labels meet at this x. The page number is anchored on its right and grows leftwards, so
    // the total stays put when page 9 becomes page 10.
    const float x = kScreenWidth * 2 / 3;
    pageNumber_ = putBoldLabel("1 /", 60, kPaperInk)
                      .anchored(anchor::kRight)
                      .at(x, screenHeight() - 90)
                      .named("current_no")
                      .in(this);
    putLabel(format(" %d", pages), 48, kPaperInk)
        .anchored(anchor::kLeft)
        .at(x, screenHeight() - 95)
        .named("total_no")
        .in(this);
}

void ExplanationBook::addButtons() {
    // The target page is not checked here. `onPageChanged` disables the arrow that would lead out
    // of the book, and until its first call both arrows are disabled.
    const auto turn = [this](int by) { return [this, by] { pager_->scrollTo(pager_->getCurrentPage() + by); }; };
    next_ = putButton("mdp_right_normal.png", "mdp_right_pressed.png", "mdp_right_null.png", turn(1))
                .anchored(anchor::kRight)
                .at(kScreenWidth + 20, middleY())
                .named("next_page")
                .in(this);
    previous_ = putButton("mdp_left_normal.png", "mpd_left_pressed.png", "mdp_left_null.png", turn(-1))
                    .anchored(anchor::kLeft)
                    .at(-20, middleY())
                    .named("previous_page")
                    .in(this);
    next_->setEnabled(false);
    previous_->setEnabled(false);

    putCloseButton(panel_, "g_gray_back").at(1830, screenHeight() - 90).in(this);
    putTextButton("视频讲解", "bm", [this] { openVideo(); }).at(1550, 65).named("video").in(this);
    putSprite("mdp_no_video.png").at(1550, 77).named("no_video").in(this);
}

void ExplanationBook::open() {
    pager_->scrollTo(panel_->instanceData["current_page"].asInt(1), false);
    if (!panel_->isReturning()) popIn(this);
}

void ExplanationBook::onPageChanged(int page, int pages) {
    next_->setEnabled(page < pages);
    previous_->setEnabled(page > 1);
    pageNumber_->setString(format("%d /", page));
    panel_->setInstanceData("current_page", page);
    pageChangedCallback(page);
}

void ExplanationBook::showVideoOf(const Json& question) {
    const std::string url = question["video"].asString();
    panel_->setInstanceData("video_url", url);
    panel_->setInstanceData("video_s_url", question["video_s"].asString());
    if (auto* button = child("video")) button->setVisible(!url.empty());
    if (auto* notice = child("no_video")) notice->setVisible(url.empty());
}

void ExplanationBook::openVideo() {
    const Json& saved = panel_->instanceData;
    if (saved["video_url"].view().empty()) return;
    openScene<ExplainVideoScene>(
        {{"explain_video", saved["video_url"]}, {"explain_video_s", saved["video_s_url"]}, {"from", from_}});
}

void ExplanationBook::fillPage(VuiScrollView* scroll, RefPtr<ExplanationPage> content) {
    auto* page = put(std::move(content)).anchored(anchor::kTopLeft).in(scroll);
    // The container is 100 higher than the taller of page and view: a page of 1200 in a view of
    // 865 gives 1300, a page of 500 gives 965. Since y grows upwards, the page's top left corner
    // goes to y = height.
    page->resizeCallback = [scroll, page] {
        const float height = std::max(page->height(), scroll->height()) + 100;
        scroll->setInnerContainerSize({page->width(), height});
        page->setPosition(0, height);
    };
    // The page fitted itself in its constructor, before this callback was set, so the first layout
    // has to be run by hand.
    page->resizeCallback();
}

}  // namespace qm
