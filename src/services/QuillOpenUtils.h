#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// The partner app that the setting "open" describes. An action runs only when its entry there is
/// enabled.
class QuillOpenUtils : public Singleton<QuillOpenUtils> {
public:
    /// Whether the payment was handed over. Its result comes as the event "pay_callback".
    static bool pay(const std::string& orderJson);
    /// Whether the login started. Its result comes as the message "open_login_callback".
    static bool login(int flag);
    static void openapp();
    static bool isInstalled();
};

}  // namespace qm
