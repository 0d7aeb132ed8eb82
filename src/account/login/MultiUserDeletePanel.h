#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Asks before an account is taken off its phone number, and closes with {"deleted_user_id"} when it has been.
/// Intent: "phone_no", "password" (the digest) and "select_user_id".
class MultiUserDeletePanel : public VPanel {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    void deleteAccount();
};

}  // namespace qm
