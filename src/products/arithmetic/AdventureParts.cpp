/*
 * Holds the steps and pieces that the adventure's screens share. Data comes from the player's
 * cache, keyed by product, and the screen's intent says which product and stage are meant. A round
 * is had in two steps: `requestRound` asks for it, and `buildRound` then checks that it has
 * questions. The rest builds nodes that the caller places.
 */
#include "products/arithmetic/AdventureParts.h"

#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "framework/PictureLoader.h"
#include "products/arithmetic/AdventureRules.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/RotateLight.h"

namespace qm::adventure {

const Json& entryOf(int productId) {
    return Player::me()->getData(cache_key::ksStages(productId));
}

const Json& slideSetsOf(int productId) {
    return Player::me()->getData(cache_key::ksScenario(productId))["slides"];
}

bool finishAtDailyLimit(VSceneBase* screen) {
    if (!hasReachedDailyLimit(entryOf(screen->intent["product_id"].asInt()))) return false;
    screen->finishWithError("超过今日答题次数，明天再来吧");
    return true;
}

void requestRound(VSceneBase* screen, ActCallback callback) {
    const Json& intent = screen->intent;
    Player::me()->act({{"type", "ks_exercise"},
                       {"product_id", intent["product_id"].asInt()},
                       {"stage_id", intent["stage_id"].asInt()}},
                      std::move(callback), screen);
}

bool buildRound(VSceneBase* screen) {
    const Json& intent = screen->intent;
    const Json& round = Player::me()->getKsExercise(intent["product_id"].asInt(), intent["stage_id"].asInt(), true);
    // A round without questions counts as a failed load, even if the request itself succeeded.
    if (!round["questions"].empty()) return true;
    screen->finishWithError("习题加载失败,请重试");
    return false;
}

Placement<Node> putLocalPicture(const std::string& name) {
    const std::string path = FileServer::getInstance()->getFileByName(name);
    return put<Node>(PictureLoader::getInstance()->placeNow(path));
}

Placement<Node> putProductPicture(const std::string& name, const std::string& imageDir) {
    // The picture on the device wins; the one from `imageDir` is created only when there is none.
    if (auto local = putLocalPicture(name).node()) return put(local);
    return put<Node>(VImage::create(format("%s/%s", imageDir, name)));
}

void addLandscape(Node* parent) {
    // The scale follows the height alone: 1 at 960 units, 2 at 1920.
    putLocalPicture("scene.png").scaled(screenHeight() / 960).at(screenCenter()).in(parent);
}

Placement<Node> putEnergyBar(const char* icon) {
    return putGroup({300, 80}).anchored(anchor::kCenter).with([icon](Node& bar) {
        putSprite("ks_energy_bar.png").at(150, 40).in(&bar);
        putSprite(icon).at(30, 37).in(&bar);
    });
}

std::string energyText(int spent) {
    const int most = Player::me()->getKsEnergy()["max"].asInt();
    const long long now = Player::me()->getKsCurrentEnergy();
    // A maximum of 0 gives no text at all. Otherwise 30 in hand, 5 spent and a maximum of 100 read
    // "25/100".
    return most == 0 ? "" : format("%lld/%d", now - spent, most);
}

Placement<Node> putRisingNumber(const std::string& text) {
    // The number climbs for 1.2 seconds, stays opaque for the first half and fades during the
    // second. Then it removes itself, so the caller need not keep it.
    return put<Node>(VBitmapLabel::createUtf8("erb_font", text))
        .z(102)
        .running(sequence(parallel(moveBy(1.2f, {0, 100}), sequence(delay(0.6f), fadeOut(0.6f))), removeSelf()));
}

Color gadgetInk(int kind) {
    if (kind == 1) return {151, 73, 114};
    // Kinds other than 1 and 2 share the last colour.
    return kind == 2 ? Color{18, 124, 77} : Color{144, 90, 47};
}

void addLightWheels(Node* parent, const char* ray, Vec2 center) {
    for (const int direction : {1, -1}) {
        auto* wheel = put(RotateLight::create(ray, 8)).at(center).named(direction > 0 ? "light1" : "light2").in(parent);
        if (!wheel) continue;
        wheel->startRotate(30, direction);
        // Hidden first, or the wheel would show at full strength during the 0.2 seconds before its
        // fade begins.
        wheel->setOpacityAll(0);
        wheel->runAction(after(0.2f, [wheel] { wheel->fadeTo(1.2f, 255); }));
    }
}

}  // namespace qm::adventure
