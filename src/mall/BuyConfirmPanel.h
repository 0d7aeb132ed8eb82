#pragma once

#include "framework/VPanel.h"

namespace qm {

// Asks before coins or gems are exchanged for a good, and exchanges them. Intent: "good_id".
class BuyConfirmPanel : public VPanel {
public:
    static RefPtr<BuyConfirmPanel> create() { return makeRef<BuyConfirmPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void addFrameOffer(Node* box, const Json& good);
    void addRenewalSwitch(Node* box);
    void exchange();
};

}  // namespace qm
