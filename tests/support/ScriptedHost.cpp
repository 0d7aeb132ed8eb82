/*
 * Plays the device for the app: fixed facts, settings that can be changed, and a record of what
 * was asked. A call is first noted under its method's key and then answered from the table that
 * the constructor filled. The queries for toasts and usage events are read from that same record,
 * so clearing it empties them too.
 */
#include "tests/support/ScriptedHost.h"

namespace qm::test {

ScriptedHost::ScriptedHost() {
    provideDeviceFacts();
    provideControls();
    answer(host::system::kOpenAppstore, 1);
    answer(host::webscene::kOpen, 1);
}

void ScriptedHost::provideDeviceFacts() {
    using namespace host::device;
    // 8 GiB, or 8,589,934,592 bytes, which is more than 32 bits hold; hence the wide type before
    // the shift.
    constexpr std::int64_t kFreeBytes = std::int64_t{8} << 30;
    answer(kGetVersion, kVersion);
    answer(kGetDeviceId, kDeviceId);
    answer(kGetChannel, kChannel);
    answer(kGetFullUserAgent, kUserAgent);
    answer(kGetOs, "12");
    answer(kGetPlatformModel, "Scripted Tablet");
    answer(kGetAvailableInternalMemorySize, kFreeBytes);
    answer(kGetAvailableExternalMemorySize, kFreeBytes);
    setNetwork("Wifi");

    // Looks in the map at the time of the call, so a test may set extras after the host is made.
    // The string and the integer method share it: the stored value goes back unconverted, and an
    // unknown name gives an empty value.
    const auto extra = [this](const HostArguments& arguments) {
        const auto found = extras.find(arguments[0].asString());
        return found == extras.end() ? HostValue() : found->second;
    };
    provide(host::activity::kGetStringExtra, extra);
    provide(host::activity::kGetIntExtra, extra);
}

void ScriptedHost::provideControls() {
    using namespace host::system;
    // These read and write the public fields, so a test sees what the app has set and the app sees
    // what a test puts there.
    provide(kGetVolumn, [this](const HostArguments&) { return volume; });
    perform(kSetVolumn, [this](const HostArguments& arguments) { volume = arguments[0].asInt(); });
    provide(kGetScreenBrightness, [this](const HostArguments&) { return brightness; });
    perform(kSetScreenBrightness, [this](const HostArguments& arguments) { brightness = arguments[0].asInt(); });
}

std::optional<HostValue> ScriptedHost::call(const HostMethod& method, const HostArguments& arguments) {
    // Noted before the table is asked, so that a call with no answer is on record too.
    calls_[keyOf(method)].push_back(arguments);
    return TableHost::call(method, arguments);
}

std::vector<HostArguments> ScriptedHost::calls(const HostMethod& method) const {
    const auto found = calls_.find(keyOf(method));
    return found == calls_.end() ? std::vector<HostArguments>() : found->second;
}

std::vector<std::string> ScriptedHost::toasts() const {
    std::vector<std::string> texts;
    for (const auto& arguments : calls(host::device::kToast)) {
        texts.push_back(arguments[0].asString());
    }
    return texts;
}

std::vector<Json> ScriptedHost::tracked(const std::string& event) const {
    std::vector<Json> parameters;
    for (const auto& arguments : calls(host::stat::kTrack)) {
        // The first argument is the event's name and the second its parameters as JSON text, which
        // is parsed only for a matching event.
        if (arguments[0].asString() == event) {
            parameters.push_back(Json::parse(arguments[1].asString()));
        }
    }
    return parameters;
}

}  // namespace qm::test
