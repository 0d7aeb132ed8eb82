// Where the navigation's boards and the jumps of other screens lead.

#include "base/JsonTools.h"
#include "community/board/BoardPanel.h"
#include "community/board/ThumbUpLogPanel.h"
#include "mall/MallPanel.h"
#include "navigation/grade/NavHelper.h"
#include "navigation/grade/NavOptionPanel.h"
#include "navigation/grade/NavigationEntry.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/grade/SubNavScene.h"
#include "navigation/home/OutsideTargets.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The scene is prepared but not opened, so that `naviTo` can either open it alone or lay it
// beneath a product.
RefPtr<VScene> productPages(int section, int itemId) {
    const auto pages = makeRef<SubNavScene>();
    pages->intent = {{"grade_real_id", section}, {"id", itemId}};
    return pages;
}

}  // namespace

void NavigationScene::naviTo(const Destination& to) {
    trackEvent("nav_to", {{"nav_id", to.navId}, {"nav_name", to.name}, {"pid", to.productId}});
    const ProductType type = productTypeOf(to.type);
    // A package has no product scene of its own: its pages are found by the item's `navId`, and
    // `productId` plays no part.
    if (type == ProductType::Package) return openScene(productPages(section(), to.navId));

    const bool isFamily = type == ProductType::Family;
    const auto scene = isFamily ? NavHelper::getFamilyScene({section(), to.family, "", to.familyGroup})
                                : NavHelper::getStandaloneScene(type, to.productId);
    // A type or family for which the helper gives no scene ends here, and the navigation stays as
    // it is.
    if (!scene) return;
    // For point-reading alone, a parent of 0 is none.
    const bool hasParent = !isFamily && to.parentId >= (type == ProductType::DianDu ? 1 : 0);
    if (!hasParent) return openScene(scene);
    // Both scenes start together, the parent's pages beneath the product. A stage with `parentId`
    // 7 lies above the pages of item 7; with the default of -1 it is opened alone above.
    VDirector::getInstance()->startMultiScene({productPages(section(), to.parentId), scene});
}

void NavigationScene::naviToTarget(const Json& data, std::string target) {
    if (target.empty()) target = data["target"].asString();
    // A web address is handled before `mayJumpInside` is asked; the other targets in this method
    // are dropped when it says no.
    if (target == "open_url") {
        openOutsideTarget(target, data);
    } else if (!mayJumpInside()) {
        return;
    } else if (target == "open_thumbup_log") {
        openPanel<ThumbUpLogPanel>({{"from", "ad"}, {"from_name", "ad"}, {"data", data}});
    } else if (target == "open_category" || target == "open_stage") {
        NavHelper::openChapter(this, data, target == "open_stage");
    } else {
        // The remaining names go on to `openOwnTarget`, which ignores those it does not know.
        openOwnTarget(target, data);
    }
}

// An empty target matches no branch, so `performIntentTargets` can call this without testing
// whether the intent has one.
void NavigationScene::openOwnTarget(const std::string& target, const Json& data) {
    if (target == "open_mall") {
        Json mallIntent{{"from", "ad"}};
        if (!data.isNull()) mallIntent.at("data") = data;
        openPanel<MallPanel>(mallIntent);
    } else if (target == "open_clan") {
        openPanel<BoardPanel>({{"from", "ad"}});
    } else if (target == "open_product" && data["grade_id"] == section()) {
        // The parent serves twice, as the `navId` and as the `parentId`. Without a "parent_id"
        // both are -1, and the product opens with no pages beneath it.
        const int parent = data["parent_id"].asInt(-1);
        naviTo(
            {data["type"].asString(), data["name"].asString("来自弹窗"), parent, data["product_id"].asInt(), parent});
    }
}

bool NavigationScene::enterTargetFamily() {
    // The family is entered only when the intent's grade is the section on show; otherwise the
    // boards appear as usual.
    if (instanceData.has("load_target_family") || intent["target_grade_id"] != section() ||
        !intent.has("target_family"))
        return false;
    // The mark is set before the scene is looked up, so there is one attempt for this instance
    // data. Coming back from the family then shows the boards instead of entering it again.
    setInstanceData("load_target_family", 1);
    const auto scene = NavHelper::getFamilyScene(
        {section(), intent["target_family"].asString(), intent["target_family_grade"].asString()});
    if (!scene) return false;
    openScene(scene);
    return true;
}

void NavigationScene::performIntentTargets() {
    openOwnTarget(intent["target"].asString(), intent["target_data"]);
    NavHelper::openNotices(this);
    if (intent.has("open_target")) naviToTarget(intent["open_target"], "");
}

void NavigationScene::listenToChoosers() {
    VMessage::getInstance()->addListenerOnce("open_nav_reload", [this](const Json& itemId) {
        openOptions(itemId.asInt());
        return true;
    });
    // The option's own id becomes the `navId`, while the type, the name and the product id come
    // from its "data".
    const auto openOption = [this](const Json& option) {
        const Json& product = option["data"];
        naviTo({product["type"].asString(), product["name"].asString(), option["id"].asInt(), product["id"].asInt(),
                option["parent_id"].asInt(-1)});
        return true;
    };
    VMessage::getInstance()->addListener("select_product", openOption, this);
}

void NavigationScene::openItem(const Json& item) {
    // The chooser opens only at an "option_depth" of 1. If `openOptions` finds no options in the
    // current entry, the item is opened directly like one without a chooser.
    if (item.has("options") && item["option_depth"] == 1 && openOptions(item["id"].asInt())) return;
    naviTo({item["type"].asString(), item["name"].asString(), item["id"].asInt(), item["product_id"].asInt(),
            item["parent_id"].asInt(-1), item["family"].asString(), item["family_group"].asString()});
}

bool NavigationScene::openOptions(int itemId) {
    // The item is looked up again by id, because the "open_nav_reload" message brings nothing else
    // and the fresh entry may hold another version of it.
    const Json& item = elementById(navigationEntry(section())["items"], itemId);
    if (!item.has("options")) return false;
    openPanel<NavOptionPanel>({{"data", item}, {"grade_real_id", section()}});
    return true;
}

}  // namespace qm
