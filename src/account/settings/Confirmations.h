#pragma once

#include "framework/VPanel.h"

/// The two questions that the settings ask before downloaded packs are lost.
namespace qm {

/// Closes with {"logout_confirm": 1} when the pupil agrees.
class ConfirmLogoutPanel : public VPanel {
protected:
    void willEnter() override;
};

/// Empties the download cache and starts over at home when the pupil agrees.
class ConfirmClearPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
