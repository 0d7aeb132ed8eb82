#pragma once

#include "framework/VPanel.h"

namespace qm {

// The dialog of an open stage: its rewards, achievements and extra goals, and the button that starts it.
// Intent: "stage_id", and "from", which is handed on to the scene that it starts.
class StagePanel : public VPanel {
public:
    static RefPtr<StagePanel> create() { return makeRef<StagePanel>(); }

    // The coins that playing the stage can pay now; replays pay less.
    static int coinsOnOffer(const Json& stage);

protected:
    void willEnter() override;

private:
    int stageId() const { return intent["stage_id"].asInt(); }
    void addTabButton(const std::string& tab, const std::string& leadsTo);
    void addOverview(const Json& stage);
    void switchTo(const std::string& tab);
    void close();
    void start();

    Node* box_ = nullptr;
};

}  // namespace qm
