#pragma once

#include <string>

#include "framework/VPanel.h"

namespace qm {

class SmallTitleBox;

/// Offers a newer version of the app, downloads it and hands it to the installer.
/// Intent: "data" {"version", "desc", "url", "force_update"}.
class NewVersionPanel : public VPanel {
public:
    static RefPtr<NewVersionPanel> create() { return makeRef<NewVersionPanel>(); }

    NewVersionPanel();

    /// Installs the package if it is at hand, or else downloads it; off Wi-Fi, and with `checkWifi`,
    /// only once the pupil has agreed. Does nothing while a download runs.
    void doUpdate(const std::string& url, bool checkWifi);
    /// From now on the only way out is to quit the app, with two presses of the back key.
    void disableClose();

protected:
    void willEnter() override;

private:
    const Json& offer() const { return intent["data"]; }

    void addBox();
    void addDescription();
    void addUpdateButton();
    void addProgress();
    void listen();
    void showDownloading();
    void refreshProgress();
    void quitOnSecondPress();
    void startAfresh();

    SmallTitleBox* box_ = nullptr;
    Node* updateButton_ = nullptr;
    Node* progress_ = nullptr;
    bool quitArmed_ = false;
};

}  // namespace qm
