#pragma once

#include "framework/VPanel.h"

namespace qm {

// Shows the QR codes with which another phone pays an order, and asks the service until that has happened.
// Intent: "id" (the good). Instance data: "data" {"wxcode", "alicode", "order_id"}.
class GoodCodePayPanel : public VPanel {
public:
    static RefPtr<GoodCodePayPanel> create() { return makeRef<GoodCodePayPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void poll();
    void onPolled(bool ok, const Json& result);
    void claimPaid();

    int pollsLeft_ = 0;
    bool pollInFlight_ = false;
    bool claimedPaid_ = false;
};

}  // namespace qm
