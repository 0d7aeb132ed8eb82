/*
 * Shows a product's chapter strip, the side menu and the stage map of the selected chapter. The
 * strip reports a selection to loadStages, which either shows cached stages at once and refreshes
 * them later, or waits behind a spinner. Both ways end in reloadStages, which updates the present
 * map or replaces it. Replies can arrive after the pupil has moved to another chapter, so the
 * callbacks compare ids before touching the map.
 */
#include "navigation/grade/family/NewStageScene.h"

#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "navigation/grade/family/CategoryFrag.h"
#include "navigation/grade/family/NavMenuFrag.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/stages/PreviewCache.h"
#include "navigation/stages/StageFrag.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kStripZ = 10;
constexpr int kMenuZ = 100;

RequestParams stagesRequest(int categoryId) {
    return {{"type", "stages"}, {"category_id", categoryId}};
}

bool hasStages(int categoryId) {
    return !Player::me()->getData(cache_key::stages(categoryId)).isNull();
}

// Marks a chapter whose map has been put up in this scene, which rules out a preview of it next
// time.
std::string shownMark(int categoryId) {
    return format("cate_loaded.%d", categoryId);
}

}  // namespace

void NewStageScene::willLoad() {
    name = "stage";
    if (!isReturning()) trackEvent("ncates", FamilyPlace::of(intent).toParams({{"product_id", productId()}}));
    StageMap::addBackdrop(this);
    Player::me()->syncToServer("stage");
    setLoading(LoadingPanel::create(false, true, true));
    AudioManager::getInstance()->playBackgroundMusic("bgm.mp3", false);
    preloadWithPreview(
        this, {{"type", "product_cates"}, {"product_id", productId()}}, cache_key::productCates(productId()),
        {.allowed = !intent.has("target_category_id"), .rebuildDelay = 0.7f, .rebuild = [this] { reloadContent(); }});
}

void NewStageScene::willEnter() {
    const auto strip = makeRef<CategoryFrag>();
    strip->name = "category";
    strip->setIntent("product_id", productId());
    // Set before the strip is added, because the strip reports its selection as soon as it is
    // built.
    strip->selectCallback = [this](int selected) { loadStages(selected); };
    addFragment(strip, kStripZ);
    NavMenuFrag::addTo(this, kMenuZ, true);
    MenuFragment::addTo(this, MenuFragment::Mode::BarOnly, kMenuZ);
}

void NewStageScene::reloadContent() {
    if (auto* strip = dynamic_cast<CategoryFrag*>(getFragmentByName("category"))) strip->reloadContent();
}

void NewStageScene::loadStages(int id) {
    // Leaves only the files of the selected chapter on the search path.
    FileServer::getInstance()->removeAllSearchPath();
    FileServer::getInstance()->addSearchPath(format("category-%d", id));

    // Compared before the new id is stored. Selecting the same chapter again is neither tracked
    // nor animated.
    const bool isOtherChapter = instanceData["cate_id"] != id;
    setInstanceData("cate_id", id);
    if (isOtherChapter) trackEvent("nstages", {{"id", id}, {"name", Player::me()->getCategory(id)["name"].asString()}});

    // A spinner may be left from the previous chapter, whose late reply returns without removing
    // it.
    root->removeChildByName("stage_loading");
    mayPreviewStages() ? previewStages(isOtherChapter) : awaitStages(isOtherChapter);
}

bool NewStageScene::mayPreviewStages() const {
    return Settings::getInstance()->isTrue("enable_preview_cache") && !instanceData.has(shownMark(categoryId())) &&
           hasStages(categoryId()) && !intent.has("target_stage_id") && !intent.has("disable_reload");
}

void NewStageScene::previewStages(bool animate) {
    const int id = categoryId();
    // The cached map goes up first; the request below only refreshes it.
    reloadStages(animate);
    const auto onRefreshed = [this, id](bool, const std::string&) {
        if (!hasStages(id) || state != STATE_ENTERED) return;
        root->scheduleOnce(format("reload_stages-%d", id), 1, [this, id] {
            // The chapter may have changed during the second's delay.
            if (categoryId() == id) reloadStages(false);
        });
    };
    Player::me()->preload(stagesRequest(id), onRefreshed, this, true);
}

void NewStageScene::awaitStages(bool animate) {
    put(LoadingPanel::create(false, true, true)).named("stage_loading").z(kStripZ - 1).in(root);
    const auto onLoaded = [this, animate, id = categoryId()](bool, const std::string& message) {
        if (categoryId() != id) return;
        root->removeChildByName("stage_loading");
        // Goes by the cache and not by the reply's flag, so stages that are there are shown even
        // if the request failed.
        hasStages(id) ? reloadStages(animate) : toastError(message);
    };
    Player::me()->preload(stagesRequest(categoryId()), onLoaded, this);
}

void NewStageScene::reloadStages(bool animate) {
    auto* shown = dynamic_cast<StageFrag*>(getFragmentByName("stage"));
    // The same chapter keeps its map and is refreshed in place, without the entry animation.
    if (shown && shown->intent["category_id"] == categoryId()) return shown->reloadContent(false);

    setInstanceData(shownMark(categoryId()), 1);
    // The old map has to go first, as the new one takes the same name and is looked up by it.
    removeFragmentByName("stage");
    const auto map = StageFrag::create();
    map->name = "stage";
    map->intent = {{"category_id", categoryId()}, {"product_id", productId()}, {"animate", animate ? 1 : 0}};
    addFragment(map);
}

}  // namespace qm
