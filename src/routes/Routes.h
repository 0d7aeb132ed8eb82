#pragma once

#include <string>

#include "framework/VScene.h"

/// How a folder reaches the screens of a later one. Each is defined in app/Routes.cpp, which may include everything.
/// Factories return a screen that is not started yet: `openPanel(routes::somePanel(), {{"from", "menu"}})`.
namespace qm::routes {

// navigation

RefPtr<VScene> startScene();
/// Refreshes the configuration and sends the waiting records; the tag names the occasion.
void runStartRoutine(const std::string& tag);

}  // namespace qm::routes
