#pragma once

#include <array>

#include "framework/VPanel.h"
#include "mall/order/Address.h"

namespace qm {

class VTextField;

// The three fields of an address, high on the screen so that the keyboard leaves them in view.
class AddressForm : public VPanel {
protected:
    void willLoad() override;

    // Builds the form, whose button runs `submit`, and opens the keyboard on the first empty field.
    void addForm(const Address& initial, const std::string& buttonCaption);
    virtual void submit(const Address& entered) = 0;
    void closeKeyboard();

private:
    std::array<VTextField*, 3> fields_{};
};

}  // namespace qm
