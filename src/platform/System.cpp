/*
 * Builds a request's signature and nonce in C++, and passes the other operations on to the host
 * through callHost. Setters discard the result; getters convert it, so an absent host or method
 * reads as 0 or empty text. Nothing is cached here, so a getter asks the host again on each call.
 */
#include "platform/System.h"

#include "base/Deployment.h"
#include "base/Digest.h"
#include "engine/core/Random.h"
#include "platform/host/HostMethods.h"

namespace qm {

// The parameters are joined as they come, without sorting, so their order changes the signature.
// With a=1, b=2 and app key K the hashed text is "a-1&b-2&appkey-K"; without parameters it is
// "appkey-K".
std::string System::sign(const RequestParams& params) {
    std::string text;
    for (const auto& param : params) {
        text += param.name + "-" + param.value + "&";
    }
    return MD5(text + "appkey-" + Deployment::current().appKey).toStr();
}

std::string System::noncestr(int length) {
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string nonce;
    for (int i = 0; i < length; ++i) {
        // The alphabet has 36 characters, so the bounds are the indices 0 and 35. A length of 0 or
        // less skips the loop and gives empty text.
        nonce += kAlphabet[Random::integer(0, static_cast<int>(kAlphabet.size()) - 1)];
    }
    return nonce;
}

int System::getVolumn() {
    return callHost(host::system::kGetVolumn).asInt();
}

void System::setVolumn(int volume) {
    callHost(host::system::kSetVolumn, {volume});
}

int System::getScreenBrightness() {
    return callHost(host::system::kGetScreenBrightness).asInt();
}

void System::setScreenBrightness(int brightness) {
    callHost(host::system::kSetScreenBrightness, {brightness});
}

void System::setUserAccount(int userId, int gradeSectionId) {
    callHost(host::system::kSetUserAccount, {userId, gradeSectionId});
}

void System::setSetting(const std::string& key, const std::string& value) {
    callHost(host::system::kSetSetting, {key, value});
}

void System::setSharedSetting(const std::string& key, const std::string& value) {
    callHost(host::system::kSetSharedText, {key, value});
}

// Needs a host method of its own: the Java overloads share a name and differ only in their
// signature.
void System::setSharedSetting(const std::string& key, int value) {
    callHost(host::system::kSetSharedInt, {key, value});
}

void System::reportNetError(const std::string& message, int kind, const std::string& hostName) {
    callHost(host::system::kReportNetError, {message, kind, hostName});
}

void System::openPackage(const std::string& path) {
    callHost(host::system::kOpenPackage, {path});
}

bool System::openAppstore() {
    return callHost(host::system::kOpenAppstore).asInt() > 0;
}

std::string System::getComeFrom() {
    return callHost(host::system::kGetComeFrom).asString();
}

std::string System::getComeData() {
    return callHost(host::system::kGetComeData).asString();
}

}  // namespace qm
