#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

/// A static method of the host, named as JNI names it. All of them are listed in HostMethods.h.
struct HostMethod {
    const char* className;
    const char* name;
    const char* signature;
};

/// An argument or result of a host method: nothing, or a Java int, long, double or String.
class HostValue {
public:
    HostValue() = default;
    HostValue(int value) : value_(value) {}
    HostValue(std::int64_t value) : value_(value) {}
    HostValue(double value) : value_(value) {}
    HostValue(std::string value) : value_(std::move(value)) {}
    HostValue(const char* value) : value_(std::string(value)) {}

    /// A value of another kind reads as 0 or as the empty text.
    int asInt() const { return number<int>(); }
    std::int64_t asInt64() const { return number<std::int64_t>(); }
    double asDouble() const { return number<double>(); }
    std::string asString() const;

    bool operator==(const HostValue&) const = default;

private:
    template <typename T>
    T number() const {
        return std::visit(
            []<typename Held>(const Held& held) {
                if constexpr (std::is_arithmetic_v<Held>) {
                    return static_cast<T>(held);
                } else {
                    return T{};
                }
            },
            value_);
    }

    std::variant<std::monostate, int, std::int64_t, double, std::string> value_;
};

using HostArguments = std::vector<HostValue>;

/// The program around the library, which does what only the device can do. Any of its methods may
/// be missing. It answers through the functions of HostCallbacks.h.
class Host {
public:
    virtual ~Host() = default;

    /// Makes `host` the one that the library calls; null leaves it without any. A host is installed
    /// before the app launches and outlives its shutdown.
    static void install(std::shared_ptr<Host> host);
    static std::shared_ptr<Host> current();

    /// The method's result, or nothing when the host lacks the method. Main thread only.
    virtual std::optional<HostValue> call(const HostMethod& method, const HostArguments& arguments) = 0;

    /// A worker thread that may end up in the host's code brackets its work with these two.
    virtual void attachThread(const char* /*name*/) {}
    virtual void detachThread() {}
};

/// Calls the installed host. Gives `ifMissing` when there is no host or it lacks the method.
HostValue callHost(const HostMethod& method, const HostArguments& arguments = {}, HostValue ifMissing = {});

}  // namespace qm
