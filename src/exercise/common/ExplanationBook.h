#pragma once

#include <functional>

#include "base/Json.h"
#include "exercise/common/Background2Panel.h"

namespace qm {

class ExplanationPage;
class Label;
class VButton;
class VPageLayout;
class VPanel;
class VuiScrollView;

/// The whole face of a panel that pages through ExplanationPages: paper, pager, page number, arrows, close button and
/// the button for the question's video. It keeps the page in the panel's instance data. Add a title and call `open`.
class ExplanationBook : public Background2Panel {
public:
    /// `from` is handed on to the video screen.
    static RefPtr<ExplanationBook> create(VPanel* panel, int pages, Json from) {
        return makeRef<ExplanationBook>(panel, pages, std::move(from));
    }
    ExplanationBook(VPanel* panel, int pages, Json from);

    /// Shows the first page and pops in, or returns to the page that was shown when the panel was covered.
    void open();
    /// Offers the "video" of the question record, or says that it has none.
    void showVideoOf(const Json& question);
    static void fillPage(VuiScrollView* scroll, RefPtr<ExplanationPage> content);

    /// Pages count from 1. The scroll view may be filled later, or never.
    std::function<void(VuiScrollView* scroll, int page)> pageLoadCallback;
    std::function<void(int page)> pageChangedCallback;

private:
    void addPager(int pages);
    void addPageNumber(int pages);
    void addButtons();
    void onPageChanged(int page, int pages);
    void openVideo();

    VPanel* panel_;
    Json from_;
    VPageLayout* pager_ = nullptr;
    Label* pageNumber_ = nullptr;
    VButton* next_ = nullptr;
    VButton* previous_ = nullptr;
};

}  // namespace qm
