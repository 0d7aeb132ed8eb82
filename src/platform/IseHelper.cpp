#include "platform/IseHelper.h"

#include "platform/host/HostMethods.h"

namespace qm {

int IseHelper::startListen(const std::string& text) {
    const int sessionId = ++lastSessionId_;
    callHost(host::speech::kStartListen, {text, sessionId});
    return sessionId;
}

void IseHelper::stopListen() {
    callHost(host::speech::kStopListen);
}

void IseHelper::cancelListen() {
    callHost(host::speech::kCancelListen);
}

IseStatus IseHelper::getStatus(int sessionId) const {
    return static_cast<IseStatus>(callHost(host::speech::kGetStatus, {sessionId}).asInt());
}

std::string IseHelper::getListenResult() const {
    return callHost(host::speech::kGetListenResult).asString();
}

std::string IseHelper::getErrorMsg() const {
    return callHost(host::speech::kGetErrorMsg).asString();
}

}  // namespace qm
