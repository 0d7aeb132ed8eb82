#pragma once

#include <string>

#include "framework/VScene.h"

/// How a folder reaches the screens of a later one. Each is defined in app/Routes.cpp, which may include everything.
/// Factories return a screen that is not started yet: `openPanel(routes::somePanel(), {{"from", "menu"}})`.
namespace qm::routes {

// navigation

RefPtr<VScene> startScene();
RefPtr<VScene> homeScene();
RefPtr<VScene> navigationScene();
RefPtr<VScene> categoryScene();
RefPtr<VScene> stageScene();
RefPtr<VScene> knowledgeScene();
RefPtr<VPanel> taskPanel();
/// Refreshes the configuration and sends the waiting records; the tag names the occasion.
void runStartRoutine(const std::string& tag);

// products

RefPtr<VScene> dianDuScene();
RefPtr<VScene> ksStageScene();
RefPtr<VScene> pdStageScene();

}  // namespace qm::routes
