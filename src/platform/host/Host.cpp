#include "platform/host/Host.h"

#include <mutex>

namespace qm {
namespace {

// Not a singleton: the host was there before the app and is still called while the app shuts down.
struct InstalledHost {
    std::mutex mutex;
    std::shared_ptr<Host> host;
};

InstalledHost& installed() {
    static InstalledHost slot;
    return slot;
}

}  // namespace

std::string HostValue::asString() const {
    const auto* text = std::get_if<std::string>(&value_);
    return text ? *text : std::string();
}

void Host::install(std::shared_ptr<Host> host) {
    const std::scoped_lock lock(installed().mutex);
    installed().host.swap(host);
}

std::shared_ptr<Host> Host::current() {
    const std::scoped_lock lock(installed().mutex);
    return installed().host;
}

HostValue callHost(const HostMethod& method, const HostArguments& arguments, HostValue ifMissing) {
    const auto host = Host::current();
    return host ? host->call(method, arguments).value_or(std::move(ifMissing)) : ifMissing;
}

}  // namespace qm
