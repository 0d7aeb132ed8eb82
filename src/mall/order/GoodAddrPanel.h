#pragma once

#include "mall/order/AddressForm.h"

namespace qm {

// Edits the address of orders. Its intent and its pop data are both {"receiver", "mobile", "address"}.
class GoodAddrPanel : public AddressForm {
public:
    static RefPtr<GoodAddrPanel> create() { return makeRef<GoodAddrPanel>(); }

protected:
    void willEnter() override;
    void submit(const Address& entered) override;
};

}  // namespace qm
