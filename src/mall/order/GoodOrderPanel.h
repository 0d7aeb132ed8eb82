#pragma once

#include "base/RequestParamData.h"
#include "framework/VPanel.h"

namespace qm {

class DialogFrame;

// The order form of a good that is shipped: its address, and the ways to pay.
// Intent: "good_id", "sale_type" (a SaleType).
class GoodOrderPanel : public VPanel {
public:
    static RefPtr<GoodOrderPanel> create() { return makeRef<GoodOrderPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    int goodId() const { return intent["good_id"].asInt(); }
    const Json& good() const { return instanceData["data"]; }
    RequestParams orderAction(const char* type, const char* payType) const;

    void addAddress();
    void addGood();
    void addPayButtons();

    void confirmGemOrder();
    void gemOrder();
    void order();
    void orderByCode();

    DialogFrame* box_ = nullptr;
};

}  // namespace qm
