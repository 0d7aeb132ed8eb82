#include "navigation/start/StartScene.h"

#include "base/Digest.h"
#include "data/OldVersionTrans.h"
#include "data/files/FileServer.h"
#include "data/files/FileServerInner.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "engine/render/TextureCache.h"
#include "framework/TextureManager.h"
#include "navigation/home/HomeScene.h"
#include "navigation/start/AppListeners.h"
#include "navigation/start/StartRoutine.h"
#include "platform/PlatformUtils.h"
#include "platform/System.h"
#include "question/keyboards/KeyboardManager.h"
#include "question/keyboards/RichKeyboard.h"
#include "services/screen/ScreenKit.h"
#include "ui/style/Magician.h"

namespace qm {
namespace {

constexpr const char* kBackdrop = "start_bg.png";
constexpr const char* kLogo = "start_logo.png";
constexpr const char* kPackagedStyle = "default";
constexpr const char* kStyleVersion = "1.0";
constexpr const char* kStyleSubversion = "1";

bool isIntact(const Json& file, const std::string& group) {
    const auto content = files::read(FileServerInner::getInstance()->getFile("", group, file["filename"].asString()));
    return content && file["crc32"].asInt64(-1) == crc32(*content);
}

bool addDownloadedStylePaths(const std::string& style, const std::string& version, const std::string& subversion) {
    const std::string baseGroup = format("style-%s-%s", style, version);
    const std::string patchGroup = format("style-%s-%s-%s", style, version, subversion);
    const Json& files = Client::getRuntime(patchGroup)["content"]["files"];
    const auto intact = [&](const Json& file) { return isIntact(file, baseGroup); };
    if (!files.isArray() || !std::ranges::all_of(files.elements(), intact)) return false;

    for (const auto& group : {baseGroup, patchGroup}) {
        FileUtils::getInstance()->addSearchPath(FileServerInner::getInstance()->getGroupPath(group), true);
    }
    return true;
}

// Fetches the avatar frames ahead of their first use.
void downloadFrames() {
    const Json& setting = Settings::getInstance()->get("frame");
    if (!setting["auto_download"].isTrue()) return;
    const bool force = Client::serverTime() < setting["reload"].asInt64();
    for (const Json& frame : setting["frames"].elements()) {
        FileServer::getInstance()->download(setting["base_url"].asString() + frame.asString(), {}, nullptr, force);
    }
}

}  // namespace

void StartScene::willLoad() {
    auto* defaults = UserDefaults::getInstance();
    defaults->setInt("stat_open_times", defaults->getInt("stat_open_times") + 1);

    KeyboardManager::getInstance()->unregKeyboard(KeyboardType::Answer);
    TextureManager::destoryInstance();
    Magician::destoryAllInstance();
    FileUtils::getInstance()->setSearchPaths({"ani", "music", "images", "texture"});
    traceStep("app_open");

    addDependTexture("start_scene.plist", "start_scene.png");
    increaseTask();
    TextureManager::getInstance()->addFramesWithFile(
        "overall.plist", "overall.png", [self = RefPtr(this)] { self->decreaseTask(); }, nullptr);

    const int userId = Client::currentUserId();
    System::setUserAccount(userId, userId >= 1 ? Player::me()->getGradeSectionId() : 0);
    doWhenAppStart("start_app");
}

void StartScene::willEnter() {
    putBackdrop(kBackdrop).in(root);
    putSprite(kLogo).at(screenCenter()).named("logo").in(root);

    // Holds the count above zero until the next frame, however quickly the other tasks end.
    root->scheduleOnce("min_remain", 0, startTask());
    loadStyle();
    restoreAccount();
    restorePartnerAccount();
}

// The start shows but once, and its backdrop is as large as a screen's: the cache need not keep it for the rest of
// the run. The sprites hold their own pictures while the scene fades out.
void StartScene::willExit() {
    if (!isLeaving()) return;
    for (const char* picture : {kBackdrop, kLogo}) TextureCache::getInstance()->removeTextureForKey(picture);
}

void StartScene::incStartTask() {
    ++startTasks_;
}

void StartScene::decStartTask() {
    if (--startTasks_ == 0 && !std::exchange(started_, true)) onStart();
}

std::function<void()> StartScene::startTask() {
    incStartTask();
    // Most tasks have no owner, so each keeps the scene alive itself.
    return [self = RefPtr(this)] { self->decStartTask(); };
}

void StartScene::loadStyle() {
    const std::string style = UserDefaults::getInstance()->getString("ui_style", kPackagedStyle);
    instanceData = {{"ui_style", style}, {"style_version", kStyleVersion}, {"style_subversion", kStyleSubversion}};
    if (!loadGlobalTexture(style, kStyleVersion, kStyleSubversion))
        loadGlobalTexture(kPackagedStyle, kStyleVersion, kStyleSubversion);
}

bool StartScene::loadGlobalTexture(const std::string& style, const std::string& version,
                                   const std::string& subversion) {
    if (style == kPackagedStyle || Settings::getInstance()->isTrue("force_style_default")) {
        FileUtils::getInstance()->addSearchPath("style_default");
    } else if (!addDownloadedStylePaths(style, version, subversion)) {
        return false;
    }
    for (const std::string sheet : {"all2", "all0", "all1"}) {
        TextureManager::getInstance()->addFramesWithFile(sheet + ".plist", sheet + ".png", startTask(), nullptr);
    }
    return true;
}

void StartScene::restoreAccount() {
    if (Client::hasPlayer()) {
        Player::me()->syncToServer("start_app", {}, nullptr, true);
    } else if (OldVersionTrans::canTrans()) {
        OldVersionTrans::transUser(startTask());
    }
}

void StartScene::restorePartnerAccount() {
    if (!Settings::getInstance()->get("enable_dezo_user").isTrue() || PlatformUtils::dezoGetUID().empty()) return;
    if (!Client::hasPlayer()) {
        Client::getInstance()->dezoLogin([done = startTask()](bool, const std::string&) { done(); }, this);
    } else if (Client::currentUserType() == "dezo" && Player::me()->getProfile()["from_id"] == "dezo") {
        Player::me()->dezoUpdate();
    }
}

void StartScene::onStart() {
    AudioManager::getInstance()->preloadAudio();
    AudioManager::getInstance()->playBackgroundMusic("bgm.mp3", false);
    VDirector::getInstance()->appFinishLoading();
    KeyboardManager::getInstance()->regKeyboard(object::RichKeyboard::create(), KeyboardType::Answer);
    downloadFrames();
    if (!openLaunchTarget()) openScene<HomeScene>({}, START_REPLACE);
    installAppListeners();
    Player::me()->onlineResume();
}

}  // namespace qm
