/*
 * Lists the steps of a category from cached data, makes sure that the category's files are on
 * disk, and opens the scene that fits the type of the pressed step. Once the data is loaded,
 * loadResource checks the files and downloads the group again if they fail; a later refresh checks
 * them once more before the strip is rebuilt. Messages keyed by stage or category id tell the list
 * what changed while another scene covered it, and set off the unlocking animation or the closing
 * celebration. The group's name is kept in the instance data, so that its search path can be taken
 * away later.
 */
#include "products/phonics/PdStepScene.h"

#include "base/SafePath.h"
#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "engine/io/Files.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/stages/PreviewCache.h"
#include "products/phonics/PdPassPanel.h"
#include "products/phonics/games/PdGameGoScene.h"
#include "products/phonics/games/PdGameSelScene.h"
#include "products/phonics/read/PdReadScene.h"
#include "products/phonics/steps/PdVideoScene.h"
#include "products/phonics/write/PdWriteScene.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr const char* kDownloadFailed = "资源文件加载失败,请重试";
constexpr const char* kReloadedForFiles = "pd_resource";

// A type that is not listed here opens nothing.
void openStep(const std::string& type, const Json& intent) {
    if (type == "look") openScene<PdVideoScene>(intent);
    if (type == "write") openScene<PdWriteScene>(intent);
    if (type == "read_letter" || type == "read_word") openScene<PdReadScene>(intent);
    if (type == "game_go") openScene<PdGameGoScene>(intent);
    if (type == "game_sel") openScene<PdGameSelScene>(intent);
}

Node* addLock(Node* card) {
    return putSprite("g_lock.png").at(57, 73).named("lock").in(card);
}

// Shows what happened to the stage while the list was covered. False when nothing did.
bool showChange(Node* card, int stageId) {
    return VMessage::getInstance()->addListenerOnce(format("pd_change-%d", stageId), [card](const Json& before) {
        // A stage that was already unlocked before has no lock to lose, but its message still
        // counts as a change.
        if (before["unlocked"].asInt() != 0) return true;
        // addStepButton gives a lock only to a stage that is locked now. One that has just been
        // unlocked has none, so a lock is added here for the sole purpose of fading away.
        if (Node* lock = card->child("lock") ? card->child("lock") : addLock(card))
            lock->runAction(sequence(delay(0.6f), parallel(fadeOut(0.6f), scaleTo(0.6f, 2)), removeSelf()));
        return true;
    });
}

}  // namespace

void PdStepScene::willLoad() {
    PdStripScene::willLoad();
    logPageView(format("/Quillmoor/pd_category.shtml?product=%d&category_id=%d", productId(), categoryId()));

    const RequestParams read{{"type", "pd_category"}, {"product_id", productId()}, {"category_id", categoryId()}};
    // In shouldRebuild the sync test stands first on purpose: keepsItsFiles can restart the scene,
    // and it must not do so while records still wait to be sent.
    preloadWithPreview(this, read, dataKey(),
                       {.rebuildDelay = 0.7f,
                        .rebuild = [this] { reloadContent(false); },
                        .onLoaded = [this] { loadResource(); },
                        .shouldRebuild = [this] { return !Player::me()->hasSyncData() && keepsItsFiles(); }});
}

void PdStepScene::willEnter() {
    PdStripScene::willEnter();
    auto* menu = MenuFragment::addTo(this, MenuFragment::Mode::NoFloatButtons);
    if (isReturning()) menu->flyIn();
    celebrateIfComplete();
}

void PdStepScene::willExit() {
    // The search path goes only when the scene is left for good. When a step merely covers the
    // list, the path stays, because the step needs the files.
    if (isLeaving() && instanceData.has("group_name"))
        FileServer::getInstance()->removeSearchPath(instanceData["group_name"].asString());
    PdStripScene::willExit();
}

std::string PdStepScene::dataKey() const {
    return cache_key::pdCategory(productId(), categoryId());
}

const Json& PdStepScene::resource() const {
    return Player::me()->getData(dataKey())["resource"];
}

// Data without "dir_name" needs no files, so loading goes on without a download. An unsafe name
// fails the loading before it reaches the file server.
void PdStepScene::loadResource() {
    if (!resource().has("dir_name")) return;
    const std::string group = resource()["dir_name"].asString();
    // The name is that of a directory which we delete.
    if (!isSafeRelativePath(group)) return pendingTask(this)(false, kDownloadFailed);

    auto* files = FileServer::getInstance();
    // The instance data may still hold the group of an earlier load, whose path must go before the
    // new name overwrites it.
    if (instanceData.has("group_name")) files->removeSearchPath(instanceData["group_name"].asString());
    setInstanceData("group_name", group);
    files->addSearchPath(group, true);
    // The group counts as present only if the file server says so and each listed file passes the
    // check. The search path is added above because verifyResource looks files up by their bare
    // names.
    if (!files->isGroupDownloaded(group) || !verifyResource(resource()["verify"])) downloadResource(group);
}

void PdStepScene::downloadResource(const std::string& group) {
    auto* files = FileServer::getInstance();
    files->removeFileByGroup(group);
    // The task is taken once, before the download starts, and the report ends it on Finished or
    // Failed; other states leave it pending.
    const auto report = [files, group, endTask = pendingTask(this)](const GroupDownloadContext& download) {
        // Finished alone is not success: the group must also be recorded as downloaded, or the
        // loading fails with the message.
        if (download.state == GroupState::Finished) endTask(files->isGroupDownloaded(group), kDownloadFailed);
        if (download.state == GroupState::Failed) endTask(false, kDownloadFailed);
    };
    files->groupDownload(resource()["files"], group, this, report);
}

// An empty list passes, and so does an entry without a filename. An entry without "size" only has
// to exist; with size 1200, a file cut off at 800 bytes fails.
bool PdStepScene::verifyResource(const Json& list) {
    return std::ranges::all_of(list.elements(), [](const Json& item) {
        const std::string filename = item["filename"].asString();
        if (filename.empty()) return true;
        const std::string path = FileServer::getInstance()->getFileByName(filename);
        return !path.empty() && (!item.has("size") || files::size(path) == item["size"].asInt64());
    });
}

bool PdStepScene::keepsItsFiles() {
    // Only one restart: a list that the pack itself does not match would have us download for ever.
    if (verifyResource(resource()["verify"]) || intent["reload_scene_tag"] == kReloadedForFiles) return true;
    // The restarted scene carries the tag in its intent, which the test above recognises.
    // Returning false keeps the strip from being rebuilt in a scene that is about to go.
    VDirector::getInstance()->reloadCurrentScene(kReloadedForFiles, false);
    return false;
}

void PdStepScene::reloadContent(bool animate) {
    Strip strip{.row = VRowLayout::create(), .marginLeft = 50, .marginRight = 50};
    for (const auto& [key, stage] : Player::me()->getData(dataKey())["stages"].members()) {
        const int id = stage["id"].asInt();
        auto* card = putGroup(kCardSize).named(format("card_%d", id)).in(strip.row);
        auto* button = addStepButton(card, stage);
        // This must come after addStepButton, since it looks for the lock on the card. A change
        // also makes the strip scroll to the current step, even if the pupil had left it
        // elsewhere.
        if (showChange(card, id)) strip.followCurrent = true;
        // The first unlocked step without status 1 is the current one. With steps done, done,
        // open, locked, the third beats.
        if (!strip.currentX && stage["status"].asInt() != 1 && stage["unlocked"].asInt() == 1) {
            pulse(button);
            strip.currentX = card->x();
        }
    }
    showStrip(strip, animate);
}

VButton* PdStepScene::addStepButton(Node* card, const Json& stage) {
    const int id = stage["id"].asInt();
    const std::string stem = format("pd_s_%s", stage["logo"].asString());
    const Json stepIntent{{"category_id", categoryId()}, {"stage_id", id}, {"product_id", productId()}};
    const auto open = [type = stage["type"].asString(), stepIntent] { openStep(type, stepIntent); };
    auto* button = putButton(stem + "_normal.png", "", stem + "_disabled.png", open)
                       .at(230, 250)
                       .named(format("step_%d", id))
                       .in(card);
    if (stage["unlocked"].asInt() == 0) {
        button->setEnabled(false);
        // The lock hangs on the card and not on the button, because showChange searches the card's
        // children.
        addLock(card);
    } else if (stage["status"].asInt() == 1) {
        putSprite("pd_s_medal.png").at(333, 395).named("medal").in(card);
    }
    return button;
}

void PdStepScene::celebrateIfComplete() {
    VMessage::getInstance()->addListenerOnce(format("pd_complete-%d", categoryId()), [this](const Json&) {
        // The panel opens from a short timer and not from within the listener, which runs while
        // the scene is still entering.
        root->scheduleOnce("delay", 0.01f, [] { openPanel<PdPassPanel>(); });
        return true;
    });
}

}  // namespace qm
