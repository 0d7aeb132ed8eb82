/*
 * Builds the app's scenes and panels and returns them as their base types, so that a caller can
 * open a screen without including its class. Each call makes a new object and keeps no reference
 * here, so nothing carries over from an earlier visit.
 */
#include "routes/Routes.h"

#include "navigation/grade/NavigationScene.h"
#include "navigation/home/HomeScene.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/KnowledgeScene.h"
#include "navigation/stages/StageScene.h"
#include "navigation/stages/TaskPanel.h"
#include "navigation/start/StartRoutine.h"
#include "navigation/start/StartScene.h"
#include "products/arithmetic/KsStageScene.h"
#include "products/phonics/PdStageScene.h"
#include "products/reading/DianDuScene.h"

namespace qm::routes {

// navigation

RefPtr<VScene> startScene() {
    // The scene is only built here; showing it is up to the caller, which may set intents on it
    // first.
    return makeRef<StartScene>();
}

RefPtr<VScene> homeScene() {
    return makeRef<HomeScene>();
}

RefPtr<VScene> navigationScene() {
    return makeRef<NavigationScene>();
}

RefPtr<VScene> categoryScene() {
    return makeRef<CategoryScene>();
}

RefPtr<VScene> stageScene() {
    return makeRef<StageScene>();
}

RefPtr<VScene> knowledgeScene() {
    return makeRef<KnowledgeScene>();
}

RefPtr<VPanel> taskPanel() {
    return makeRef<TaskPanel>();
}

void runStartRoutine(const std::string& tag) {
    // The tag names the occasion, such as "long_resume_app" after a long absence.
    doWhenAppStart(tag);
}

// products

RefPtr<VScene> dianDuScene() {
    return makeRef<DianDuScene>();
}

RefPtr<VScene> ksStageScene() {
    return makeRef<KsStageScene>();
}

RefPtr<VScene> pdStageScene() {
    return makeRef<PdStageScene>();
}

}  // namespace qm::routes
