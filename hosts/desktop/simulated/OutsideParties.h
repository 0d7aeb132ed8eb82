#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Json.h"
#include "hosts/desktop/overlay/HostPrompt.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/TableHost.h"

namespace qm {

/// How simulated parties reach the demo service, as the real ones reach the real service behind the
/// app's back. It runs before the app hears the result, and may be empty.
struct Simulation {
    /// Given the pay data that the service sent with the order.
    std::function<void(const Json& payData)> paymentMade = {};
};

/// WeChat, payment, the installer, the app store and web pages, none of which a desktop has. In a
/// simulation each is a marked prompt at which the user picks the outcome. Otherwise each says that
/// it is unavailable and fails.
class OutsideParties {
public:
    OutsideParties(TableHost& host, std::optional<Simulation> simulation);

private:
    using Choices = std::vector<HostPrompt::Choice>;

    /// Leaves the app for a party, and resumes it afterwards. The choices run success, failure,
    /// cancellation; an unavailable party answers with the failure. Tells whether the party was there.
    bool visit(const std::string& party, const std::string& text, Choices choices) const;
    /// A party that has no outcome to pick.
    bool glanceAt(const std::string& party, const std::string& text) const;

    void share(const HostArguments& arguments) const;
    void subscribe(const HostArguments& arguments) const;
    void pay(const std::string& party, const std::string& payData, const std::function<void(PayResult)>& report) const;

    std::optional<Simulation> simulation_;
};

}  // namespace qm
