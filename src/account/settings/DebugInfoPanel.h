#pragma once

#include "framework/VPanel.h"

/// Two plain panels for the people who support the app.
namespace qm {

/// The device and connection facts, with buttons that act at once: wipe the download cache, log out, show the log.
class DebugInfoPanel : public VPanel {
protected:
    void willEnter() override;
};

/// Shows the network log file, if there is one, and can delete it. The app itself writes none, because the URL of a
/// login holds the password's digest.
class DebugRequestPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
