#pragma once

#include <optional>
#include <string>

#include "hosts/desktop/NetworkCut.h"
#include "hosts/desktop/overlay/PictureChooser.h"
#include "hosts/desktop/simulated/OutsideParties.h"
#include "hosts/desktop/simulated/SimulatedSpeech.h"
#include "platform/host/TableHost.h"

namespace qm {

struct DesktopHostOptions {
    /// Keeps the device id and is measured for free space.
    std::string dataDirectory;
    /// The state to report: "wifi", "mobile" or "none". With "none" no request of the process reaches any service
    /// while the host is installed, as in flight mode.
    std::string network = "wifi";
    /// Set with the demo service only. Without it every outside party is unavailable.
    std::optional<Simulation> simulation = {};
};

/// The host on a Linux desktop. It needs no Java, and touches the engine only when it is called, so
/// it can be installed before the app launches. Further methods are plugged in with `provide`.
class DesktopHost : public TableHost {
public:
    explicit DesktopHost(const DesktopHostOptions& options);

private:
    void provideDeviceFacts(const DesktopHostOptions& options);
    void provideControls();

    int brightness_ = 255;
    std::optional<NetworkCut> networkCut_;
    PictureChooser pictures_;
    OutsideParties parties_;
    SimulatedSpeech speech_;
};

}  // namespace qm
