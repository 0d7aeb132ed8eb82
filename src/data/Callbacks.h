#pragma once

#include <functional>
#include <string>

#include "base/Json.h"

namespace qm {

using StatusCallback = std::function<void(bool ok, const std::string& message)>;
using ActCallback = std::function<void(bool ok, const std::string& message, const Json& result)>;

// One waiter of a read, a sync or a partner login.
struct CallbackContext {
    const void* target = nullptr;
    StatusCallback callback;
    bool removed = false;
};

// One waiter of an action or a login. Removal empties the callback.
struct ClientActCallbackContext {
    std::string key;
    const void* target = nullptr;
    ActCallback callback;
};

// What callbacks are told when the service gave no message of its own.
inline constexpr const char* kNetworkFailedMessage = "网络连接失败，请检查后重试";
inline constexpr const char* kBadReplyMessage = "系统错误";
inline constexpr const char* kLoginFailedMessage = "登录失败，请稍后重试";

}  // namespace qm
