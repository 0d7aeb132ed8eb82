/*
 * Hosts a StageMap as a whole scene: it prepares resources and data while loading, then hands
 * entry, covering and discovery to the map. The async group started in willLoad is cleared in
 * willExit under the same name. A refresh of previewed stages rebuilds the map one second after
 * its data arrives.
 */
#include "navigation/stages/StageScene.h"

#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "framework/VAsync.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/stages/PreviewCache.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void StageScene::willLoad() {
    const int category = intent["category_id"].asInt();
    if (!isReturning())
        trackEvent("crstages", {{"id", category}, {"name", Player::me()->getCategory(category)["name"].asString()}});
    // Replaces the search paths of a chapter visited before, so files are looked up in this
    // chapter's folder.
    FileServer::getInstance()->removeAllSearchPath();
    FileServer::getInstance()->addSearchPath(format("category-%d", category));

    StageMap::addBackdrop(this);
    putSprite("g_bg_bottom_middle.png").anchored(anchor::kBottom).at(kMiddleX, -4).z(2).in(root);
    name = "stage";
    VAsync::getInstance()->start(asyncGroup());
    Player::me()->syncToServer("stage");
    put(LoadingPanel::create(false, true, true)).named("loading").z(100).in(root);
    AudioManager::getInstance()->playBackgroundMusic("bgm.mp3", false);
    logPageView(format("/Quillmoor/stages.shtml?id=%d", category));

    preloadWithPreview(this, {{"type", "stages"}, {"category_id", category}}, cache_key::stages(category),
                       {.allowed = !intent.has("target_stage_id") && !intent.has("disable_reload"),
                        .rebuildDelay = 1,
                        .rebuild = [this] { map_.reloadContent(false); }});
}

void StageScene::willEnter() {
    // The panel put up in willLoad has done its work once the scene enters.
    root->removeChildByName("loading");
    MenuFragment::addTo(this, MenuFragment::Mode::NoFloatButtons, 3)->flyIn();
    map_.willEnter(this);
}

void StageScene::willExit() {
    VAsync::getInstance()->clear(asyncGroup());
}

std::string StageScene::asyncGroup() const {
    // The object's address keeps the groups of two scenes alive at once apart, even for the same
    // chapter.
    return format("stage_scene%p", static_cast<const void*>(this));
}

}  // namespace qm
