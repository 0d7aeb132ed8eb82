#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "platform/host/HostMethods.h"
#include "platform/host/TableHost.h"
#include "tests/support/host/ScriptedClips.h"
#include "tests/support/host/ScriptedSpeech.h"
#include "tests/support/host/ScriptedVideo.h"

namespace qm::test {

/// The host of the tests: a tablet on Wi-Fi with room to spare, which records every call.
///
///     host.answer(host::device::kGetChannel, "store");    // or provide(), perform(), withdraw()
///     EXPECT_EQ(host.calls(host::weixin::kWxpay).size(), 1);
///     host::onPayResult(PayResult::Paid, 0, "");          // outside parties answer only by hand
class ScriptedHost : public TableHost {
public:
    static constexpr const char* kVersion = "1.0.0";
    static constexpr const char* kDeviceId = "scripted-device";
    static constexpr const char* kChannel = "test";
    static constexpr const char* kUserAgent = "Quillmoor/1.0.0 (Scripted Tablet)";

    ScriptedHost();

    std::optional<HostValue> call(const HostMethod& method, const HostArguments& arguments) override;

    /// "Wifi", "NONE", or any other text for a mobile network.
    void setNetwork(const std::string& state) { answer(host::device::kGetNetWorkStates, state); }

    /// The arguments of each call of the method, oldest first, whether or not the host has it.
    std::vector<HostArguments> calls(const HostMethod& method) const;
    void forgetCalls() { calls_.clear(); }
    /// The host's own toasts, not those that the app draws.
    std::vector<std::string> toasts() const;
    /// The parameters of each usage event of that name.
    std::vector<Json> tracked(const std::string& event) const;

    /// The launch intent's extras.
    std::map<std::string, HostValue> extras;
    int volume = 60;
    int brightness = 200;

    ScriptedVideo video{*this};
    ScriptedClips clips{*this};
    ScriptedSpeech speech{*this};

private:
    void provideDeviceFacts();
    void provideControls();

    std::map<std::string, std::vector<HostArguments>> calls_;
};

}  // namespace qm::test
