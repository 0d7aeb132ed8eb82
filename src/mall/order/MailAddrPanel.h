#pragma once

#include "mall/order/AddressForm.h"

namespace qm {

// Asks where an item that the pupil owns is to be mailed. Intent: "data", as "express_item" answered it.
class MailAddrPanel : public AddressForm {
public:
    static RefPtr<MailAddrPanel> create() { return makeRef<MailAddrPanel>(); }

protected:
    void willEnter() override;
    void submit(const Address& entered) override;
};

}  // namespace qm
