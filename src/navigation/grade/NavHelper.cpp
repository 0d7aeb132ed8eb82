/*
 * Works out which scene a product, a group or a jump leads to, and arranges what may pop up over a
 * navigation scene. The product factories share one template, while family scenes first resolve a
 * place and then build from its group. For the pop-ups, openNotices registers listeners and queues
 * the red envelope as a step. The two sides meet in the scene's "disable_notice" value, which the
 * envelope sets and the notice listener reads.
 */
#include "navigation/grade/NavHelper.h"

#include "framework/StepQueue.h"
#include "navigation/grade/family/NewStageScene.h"
#include "navigation/grade/family/NewSubNav.h"
#include "navigation/home/NoticePanel.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/StageScene.h"
#include "navigation/start/StartRoutine.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "routes/Routes.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Only stage products depend on the template argument; the other types open the same scene from
// either factory. An id below 1 or a type not listed gives null, so callers have to test the
// result.
template <class StagesScene>
RefPtr<VScene> productScene(ProductType type, int productId) {
    if (productId <= 0) return nullptr;
    RefPtr<VScene> scene;
    switch (type) {
        case ProductType::Stage: scene = makeRef<StagesScene>(); break;
        case ProductType::DianDu: scene = routes::dianDuScene(); break;
        case ProductType::KouSuan: scene = routes::ksStageScene(); break;
        case ProductType::PinDu: scene = routes::pdStageScene(); break;
        default: return nullptr;
    }
    scene->setIntent("product_id", productId);
    return scene;
}

RefPtr<VScene> groupScene(const Json& group) {
    if (group["type"] == "product") {
        // A "product" group is represented by its first product alone, while a "package" hands the
        // whole group to its scene.
        const Json& product = group["products"][0];
        return NavHelper::getProductScene(productTypeOf(product["type"].view()), product["id"].asInt());
    }
    if (group["type"] != "package") return nullptr;
    const auto pages = makeRef<NewSubNav>();
    pages->setIntent("data", group);
    return pages;
}

void listenForNotices(VScene* scene) {
    // The value is read at each message and not at registration, so an envelope shown later still
    // silences the notices.
    const auto dropWhenDisabled = [scene](const Json&) { return scene->instanceData["disable_notice"].asInt() > 0; };
    for (const char* message : {"notice", "remind"})
        VMessage::getInstance()->addListener(message, dropWhenDisabled, scene, 1);
    NoticePanel::listenForNotices(scene);
    NoticePanel::listenForReminders(scene);
}

// A scene that has shown the red envelope shows no notices after it.
void offerPocket(VScene* scene) {
    if (scene->intent["reload_tag"] == "hongbao_reg") {
        // Cleared so that the same intent does not ask for the envelope a second time.
        scene->setIntent("reload_tag", "");
        if (!isUpdateForced()) openPanel<QiangHongBaoPanel>({{"type", "day"}}, START_REPLACE);
    } else if (!NavHelper::autoShowPocket()) {
        return;
    }
    scene->setInstanceData("disable_notice", 1);
}

// With the pocket known, the offer is made at once. Otherwise it waits for one "reset_pocket"
// event; the listener goes after that, and if the pocket is still null nothing is offered.
void offerPocketOnceKnown(VScene* scene) {
    if (!Player::me()->getPocketInfo().isNull()) return offerPocket(scene);
    const auto onArrival = [scene](const Json&) {
        VEventDispatcher::getInstance()->removeEventListener(scene, "reset_pocket");
        if (!Player::me()->getPocketInfo().isNull()) offerPocket(scene);
    };
    Player::me()->preloadPocket(false);
    VEventDispatcher::getInstance()->addEventListener("reset_pocket", onArrival, scene);
}

}  // namespace

RefPtr<VScene> NavHelper::getStandaloneScene(ProductType type, int productId) {
    return productScene<CategoryScene>(type, productId);
}

RefPtr<VScene> NavHelper::getProductScene(ProductType type, int productId) {
    return productScene<NewStageScene>(type, productId);
}

// The resolved place can differ from the wanted one, and it is the resolved one that goes into the
// intent. It is remembered only when a scene came of it, so a place that cannot be opened does not
// replace the last good one.
RefPtr<VScene> NavHelper::getFamilyScene(const FamilyPlace& wanted) {
    const auto place = wanted.resolved();
    auto scene = place ? groupScene(place->groupData()) : nullptr;
    if (scene) {
        place->writeTo(scene->intent);
        place->remember();
    }
    return scene;
}

void NavHelper::switchTo(const FamilyPlace& wanted) {
    if (const auto scene = getFamilyScene(wanted)) openScene(scene, {}, START_REPLACE);
}

// The request carries the ids for the kind of jump, with "stage_id" only when `atStage`. The
// scenes are then built from the ids in the reply, not from `targetData`.
void NavHelper::openChapter(VScene* screen, const Json& targetData, bool atStage, RefPtr<VScene> beneath) {
    RequestParams params{{"type", atStage ? "open_stage_v2" : "open_category_v2"}};
    const auto ids = atStage ? std::vector{"grade_id", "course_id", "stage_id", "product_id", "category_id"}
                             : std::vector{"grade_id", "course_id", "category_id", "product_id"};
    for (const char* id : ids) params.emplace_back(id, targetData[id].asInt());

    // The reply comes after this call has returned, so `beneath` and the auto-play value are
    // captured by value.
    const auto openMap = [atStage, beneath, autoPlay = targetData["auto_play"].asInt()](const Json& result) {
        const int productId = result["product_id"].asInt();
        Player::me()->getProductCates(productId);
        const auto chapters = CategoryScene::create();
        chapters->setIntent("product_id", productId);
        const auto map = StageScene::create();
        map->intent = {{"product_id", productId}, {"category_id", result["category_id"].asInt()}};
        if (atStage) {
            map->setIntent("target_stage_id", result["stage_id"].asInt());
            map->setIntent("auto_play", autoPlay);
        }
        // Listed from the bottom up: `beneath` if given, then the chapter list, then the map.
        std::vector<RefPtr<VScene>> scenes{chapters, map};
        if (beneath) scenes.insert(scenes.begin(), beneath);
        VDirector::getInstance()->startMultiScene(std::move(scenes));
    };
    // A failure starts no scene, and its handler adds no message of its own.
    actBehindOverlay(screen, params, openMap,
                     {.overlay = blockingSpinner(), .onFailure = [](const std::string&, const Json&) {}});
}

void NavHelper::openNotices(VScene* scene) {
    if (Settings::getInstance()->get("show_notice").isTrue()) listenForNotices(scene);
    if (Settings::getInstance()->get("show_update").isTrue()) listenForUpdateOffers(scene);
    // As a step, so that a panel asked for above is open by the time the envelope decides whether to replace it.
    StepQueue::getInstance()
        ->addStep(scene,
                  [scene] {
                      // By the time the step runs, the scene may no longer be the active one, and
                      // then the envelope is not offered.
                      if (scene->isActive()) offerPocketOnceKnown(scene);
                  })
        ->run();
    // Requested last, when the listeners above are already in place to receive what arrives.
    if (Player::me()->getSession("loaded_notice").asInt() == 0) requestNotices();
}

// An open activity with an "online" condition has to wait for its time: duration 600 is too early
// at 599 and due at 600. The opening call stands last, so it runs only when the other tests have
// passed, and its answer becomes the result.
bool NavHelper::autoShowPocket() {
    const Json& pocket = Player::me()->getPocketInfo();
    const Json& condition = pocket["activity"]["condition"];
    const bool tooEarly = pocket["activity"]["stage"] == "open" && condition["type"] == "online" &&
                          condition["duration"].asInt() > Player::me()->onlineGetTime();
    return !tooEarly && pocket["auto_display"].isTrue() && openHongBaoUnasked();
}

}  // namespace qm
