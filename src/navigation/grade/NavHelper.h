#pragma once

#include "framework/VScene.h"
#include "navigation/grade/ProductType.h"
#include "navigation/grade/family/FamilyPlace.h"

namespace qm {

// What the navigation screens share: the scenes that their items lead to, and the services that pop up over them.
// The factories give a scene that is not started yet, or null when there is nothing to open.
class NavHelper {
public:
    // A product on its own, where stages begin with their chapter list.
    static RefPtr<VScene> getStandaloneScene(ProductType type, int productId);
    // A product within a family, where chapters and stages share one screen.
    static RefPtr<VScene> getProductScene(ProductType type, int productId);
    // The scene of the nearest place that exists, which is remembered.
    static RefPtr<VScene> getFamilyScene(const FamilyPlace& wanted);
    // Starts that scene in place of the top one and its dialogs. Without one, nothing happens.
    static void switchTo(const FamilyPlace& wanted);

    // Performs the jump "open_category", or "open_stage" when `atStage`: asks the service behind an overlay on
    // `screen`, then starts the stage map over its chapter list, and both over `beneath` if there is one.
    static void openChapter(VScene* screen, const Json& targetData, bool atStage, RefPtr<VScene> beneath = nullptr);

    // Until the scene finishes, notices, reminders, update offers and the red envelope open over it.
    static void openNotices(VScene* scene);
    // Opens the red envelope if it is due to open by itself, and says whether it did.
    static bool autoShowPocket();
};

}  // namespace qm
