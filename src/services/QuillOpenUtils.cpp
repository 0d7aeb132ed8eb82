/*
 * Starts the partner app's activities for payment, login and opening, with the package, activity
 * and data taken from the setting "open". Each of these looks up its own entry first and does
 * nothing unless "enable" is true there.
 */
#include "services/QuillOpenUtils.h"

#include "base/Text.h"
#include "platform/Settings.h"
#include "platform/host/HostMethods.h"

namespace qm {
namespace {

constexpr int kPayRequestCode = 101;

const Json& partner() {
    return Settings::getInstance()->get("open");
}

std::string paymentData(const Json& entry, const std::string& orderJson) {
    // No "data" in the entry gives an empty text, while "data" that is not an object gives an
    // empty JSON object.
    if (!entry.has("data")) {
        return {};
    }
    const Json number = Json::parse(orderJson)["outer_no"];
    const std::string outerNo = number.isNull() ? "" : number.GetContentString();
    Json data = entry["data"].isObject() ? entry["data"] : Json::object();
    // Each member is rewritten as text, so with the order number A7 the value "no-{$outer_no}"
    // becomes "no-A7". An order without a number leaves "no-".
    for (auto& [name, value] : data.members()) value = replaceAll(value.asString(), "{$outer_no}", outerNo);
    return data.dump();
}

// What the host needs to start one of the partner's activities.
HostArguments launchArguments(const Json& entry) {
    return {partner()["partner"].asString(), entry["pkg"].asString(), entry["activity"].asString(),
            entry.has("data") ? entry["data"].dump() : "", entry["request_code"].asInt()};
}

}  // namespace

bool QuillOpenUtils::pay(const std::string& orderJson) {
    const Json& entry = partner()["pay"];
    if (!entry["enable"].isTrue()) {
        return false;
    }
    // Only payment has a fallback for the request code, used when the entry names none.
    callHost(host::partner::kPay, {entry["pkg"].asString(), entry["activity"].asString(), orderJson,
                                   paymentData(entry, orderJson), entry["request_code"].asInt(kPayRequestCode)});
    return true;
}

bool QuillOpenUtils::login(int flag) {
    const Json& entry = partner()["login"];
    if (!entry["enable"].isTrue()) {
        return false;
    }
    HostArguments arguments = launchArguments(entry);
    // The flag has to come last, after the five arguments that login shares with openapp.
    arguments.emplace_back(flag);
    return callHost(host::partner::kLogin, arguments).asInt() > 0;
}

void QuillOpenUtils::openapp() {
    if (const Json& entry = partner()["open_app"]; entry["enable"].isTrue()) {
        callHost(host::partner::kOpenapp, launchArguments(entry));
    }
}

bool QuillOpenUtils::isInstalled() {
    // Uses the package at the top of the setting, not that of an action, and ignores the "enable"
    // switches.
    const std::string package = partner()["pkg"].asString();
    return !package.empty() && callHost(host::partner::kIsInstalled, {package}).asInt() > 0;
}

}  // namespace qm
