#pragma once

#include "framework/VPanel.h"

namespace qm {

class ExplanationPage;
class VuiScrollView;

/// Explains the answered questions of a record, one to a page.
/// Intent: "data" {"questions", "logs"}, and "from" ("exercise", "homework" or "train") for the video screen.
class ExplainPanel : public VPanel {
public:
    static RefPtr<ExplainPanel> create() { return makeRef<ExplainPanel>(); }

protected:
    void willEnter() override;

private:
    const Json& questionOfPage(int page) const { return intent["data"]["questions"][page - 1]; }
    void loadPage(VuiScrollView* scroll, int page) const;
    static RefPtr<ExplanationPage> createInnerContent(const Json& question, const Json& answer, int duration,
                                                      bool isRight);
};

}  // namespace qm
