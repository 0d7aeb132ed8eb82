/*
 * Keeps a map from a method's full name to a C++ function, and answers Host::call from it. The
 * perform and answer forms wrap their argument in a handler and store it through provide, so a
 * later registration of the same method replaces an earlier one of any form.
 */
#include "platform/host/TableHost.h"

namespace qm {

void TableHost::provide(const HostMethod& method, Handler handler) {
    handlers_[keyOf(method)] = std::move(handler);
}

void TableHost::perform(const HostMethod& method, std::function<void(const HostArguments&)> action) {
    provide(method, [action = std::move(action)](const HostArguments& arguments) {
        action(arguments);
        // The empty value still counts as an answer, so callHost does not use its fallback.
        return HostValue();
    });
}

void TableHost::answer(const HostMethod& method, HostValue result) {
    provide(method, [result = std::move(result)](const HostArguments&) { return result; });
}

// Withdrawing a method that was not provided changes nothing.
void TableHost::withdraw(const HostMethod& method) {
    handlers_.erase(keyOf(method));
}

std::optional<HostValue> TableHost::call(const HostMethod& method, const HostArguments& arguments) {
    const auto found = handlers_.find(keyOf(method));
    if (found == handlers_.end()) {
        return std::nullopt;
    }
    const Handler handler = found->second;  // A handler may replace itself.
    return handler(arguments);
}

// The signature keeps overloads apart: the int form of setSharedSetting ends in
// "setSharedSetting(Ljava/lang/String;I)V", the text form in
// "setSharedSetting(Ljava/lang/String;Ljava/lang/String;)V".
std::string TableHost::keyOf(const HostMethod& method) {
    return std::string(method.className) + '.' + method.name + method.signature;
}

}  // namespace qm
