#include "navigation/start/AppListeners.h"

#include "engine/io/UserDefaults.h"
#include "navigation/home/HomeScene.h"
#include "navigation/stages/StageScene.h"
#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kAfterEveryScreen = -1;
constexpr int kTaskAwaitsShare = 1;

void restartAtHome() {
    VDirector::getInstance()->replaceAndPopTo(HomeScene::create(), 0);
}

void openLaunchedChapter(bool ok, const std::string& /*message*/, const Json& result) {
    const int productId = result["product_id"].asInt();
    const int categoryId = result["category_id"].asInt();
    if (!ok || productId <= 0) return restartAtHome();

    // Reading the two lists makes their chapters and stages known by id.
    Player::me()->getProductCates(productId);
    Player::me()->getCateStages(categoryId);
    const auto map = StageScene::create();
    map->intent = {{"category_id", categoryId}, {"from", "dezo"}};
    VDirector::getInstance()->setDirectEnd(true);
    VDirector::getInstance()->replaceAndPopTo(map, 0);
}

void openPushedTarget(const Json& target) {
    const auto home = HomeScene::create();
    home->setIntent("target_data", target);
    VDirector::getInstance()->replaceAndPopTo(home, 0);
}

void rememberPushDevice(const Json& registration) {
    UserDefaults::getInstance()->setString("push_channel", registration["channel"].asString());
    UserDefaults::getInstance()->setString("push_regid", registration["regid"].asString());
}

// The daily task's share, when it ends after its panel has gone.
void reportUnclaimedShare(const Json& result) {
    if (result["tag"] != "task" || result["errCode"].asInt() != 0) return;
    if (Player::me()->getTask()["status"] != kTaskAwaitsShare) return;
    Player::me()->addLog("share_task", Json{{"time", Client::serverTime()}});
    Player::me()->syncToServer("share_task");
}

void consumeAlways(const std::string& name, void (*handle)(const Json&), int priority = 0) {
    auto* messages = VMessage::getInstance();
    messages->removeListener(messages, name);
    messages->addListener(
        name,
        [handle](const Json& payload) {
            handle(payload);
            return true;
        },
        messages, priority);
}

}  // namespace

bool openLaunchTarget() {
    if (Settings::getInstance()->isTrue("disable_jump") || !Client::hasPlayer()) return false;
    if (PlatformUtils::getStringExtra("target") != "category") return false;

    if (auto* scene = VDirector::getInstance()->getCurrentScene(); scene && scene->root) {
        scene->root->addChild(LoadingPanel::create(true, true, true));
    }
    RequestParams params{{"type", "open_category_v2"}};
    for (const char* id : {"grade_id", "course_id", "category_id"})
        params.emplace_back(id, PlatformUtils::getIntExtra(id));
    Player::me()->act(params, openLaunchedChapter, nullptr);
    return true;
}

void installAppListeners() {
    auto* events = VEventDispatcher::getInstance();
    events->addEventListener(
        "new_intent", [](const Json&) { openLaunchTarget(); }, VMessage::getInstance());
    consumeAlways("open_target", openPushedTarget);
    events->addEventListener(
        "logout", [](const Json&) { restartAtHome(); }, events);
    consumeAlways("push_reg", rememberPushDevice);
    consumeAlways("share_callback", reportUnclaimedShare, kAfterEveryScreen);
}

}  // namespace qm
