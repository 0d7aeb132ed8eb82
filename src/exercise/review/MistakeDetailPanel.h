#pragma once

#include "framework/VPanel.h"

namespace qm {

class ExplanationBook;
class ExplanationPage;
class Label;
class VuiScrollView;

// Pages through the wrong answers of one chapter of the mistake book, reading them in batches as they are needed.
// Intent: "category_id", "category_name", "mistake_count".
class MistakeDetailPanel : public VPanel {
public:
    static RefPtr<MistakeDetailPanel> create() { return makeRef<MistakeDetailPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    int categoryId() const { return intent["category_id"].asInt(); }
    // Null until its batch has arrived.
    const Json& questionOfPage(int page) const;

    void loadPage(VuiScrollView* scroll, int page);
    void fillPage(VuiScrollView* scroll, int page);
    void showHeadingOf(int page);
    static RefPtr<ExplanationPage> createInnerContent(Json question);

    ExplanationBook* book_ = nullptr;
    Label* title_ = nullptr;
};

}  // namespace qm
