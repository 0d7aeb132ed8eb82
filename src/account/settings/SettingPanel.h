#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The pupil's account page: profile, sound, grade section, password, logout and the download cache.
/// Five quick taps on its title open the diagnostics.
class SettingPanel : public VPanel {
public:
    static RefPtr<SettingPanel> create() { return makeRef<SettingPanel>(); }

    /// Moves the account to the section 10, 20 or 30, and starts over on the navigation screen.
    void switchGrade(int section);
    /// Sends the waiting records, and logs out only if they arrive.
    void doLogout();

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void addTitle(Node* frame);
    void addGradeBox(Node* frame);
    void addAccountBox(Node* frame);
    void askToLogOut();
    void listenForShares();
};

}  // namespace qm
