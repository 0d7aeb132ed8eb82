#pragma once

#include <string>

#include "base/Json.h"

namespace qm {

// Runs at every cold start and after a long stay in the background: asks for the remote configuration and sends the
// waiting records under `tag`. It never fails visibly.
void doWhenAppStart(const std::string& tag);

// Asks for the remote configuration. Its settings replace the stored ones; its reminder, notice and update offer wait
// as the messages "remind", "notice" and "app_package", at most one of each.
void requestRemoteConfig();
// The same request, for a user who signed in after the start. Only the reminder and the notice are taken.
void requestNotices();

}  // namespace qm
