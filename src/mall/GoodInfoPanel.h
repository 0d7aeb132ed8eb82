#pragma once

#include "framework/VPanel.h"
#include "mall/Goods.h"

namespace qm {

// One good on sale in detail; it leads to the exchange or to the order form. Intent: "good_id".
class GoodInfoPanel : public VPanel {
public:
    static RefPtr<GoodInfoPanel> create() { return makeRef<GoodInfoPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void buy(int goodId, SaleType saleType);
};

}  // namespace qm
