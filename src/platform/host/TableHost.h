#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/host/Host.h"

namespace qm {

/// A host whose methods are C++ functions, for devices without a Java side.
class TableHost : public Host {
public:
    using Handler = std::function<HostValue(const HostArguments&)>;

    /// Adds the method, or replaces it.
    void provide(const HostMethod& method, Handler handler);
    /// Adds a method that has no result.
    void perform(const HostMethod& method, std::function<void(const HostArguments&)> action);
    /// Adds a method that always gives the same result.
    void answer(const HostMethod& method, HostValue result);
    /// Makes the method missing.
    void withdraw(const HostMethod& method);

    std::optional<HostValue> call(const HostMethod& method, const HostArguments& arguments) override;

protected:
    /// Tells methods apart, overloads included.
    static std::string keyOf(const HostMethod& method);

private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace qm
