#pragma once

#include <jni.h>

#include "platform/host/Host.h"

namespace qm {

/// The host on the far side of JNI. Each call looks its method up afresh and leaves behind neither
/// a reference nor a pending exception; a method that throws counts as missing.
class JniHost final : public Host {
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}

    std::optional<HostValue> call(const HostMethod& method, const HostArguments& arguments) override;
    void attachThread(const char* name) override;
    void detachThread() override;

private:
    JavaVM* vm_;
};

}  // namespace qm
