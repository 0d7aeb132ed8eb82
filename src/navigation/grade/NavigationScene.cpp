/*
 * Loads the navigation of the pupil's section, draws its items as a row of boards that scrolls
 * sideways, and replaces itself after a version change. A first arrival may show the cached entry
 * at once and refresh it behind the boards; otherwise `willLoad` counts a task that ends when an
 * entry is there. Both ways lead to `reloadContent`, which builds the boards from the cache. The
 * instance data carries the section, the entrance flag and the scroll offset between these steps.
 */
#include "navigation/grade/NavigationScene.h"

#include "engine/io/UserDefaults.h"
#include "navigation/grade/ExitReminder.h"
#include "navigation/grade/NavVersionPanel.h"
#include "navigation/grade/NavigationEntry.h"
#include "navigation/menu/MenuFragment.h"
#include "platform/PlatformUtils.h"
#include "platform/System.h"
#include "rewards/bottle/ExpBottlePanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/containers/VWaterfallView.h"

namespace qm {
namespace {

constexpr float kEntranceSeconds = 1;
constexpr float kRetrySeconds = 4;

Magician* style() {
    return Magician::getInstance("style_navigation.json");
}

// Once a run for each registration that the host has left in the user defaults.
void registerPushDevice() {
    const std::string channel = UserDefaults::getInstance()->getString("push_channel");
    const std::string regid = UserDefaults::getInstance()->getString("push_regid");
    auto* player = Player::me();
    if (channel.empty() || regid.empty()) return;
    // The session holds the last pair that was registered, so nothing is sent until one of the two
    // values changes.
    if (player->getSession("push_channel") == channel && player->getSession("push_regid") == regid) return;

    // Only a success is remembered, so a failed registration is tried again at the next load. The
    // strings are captured by value because the answer can come after this function has returned.
    const auto remember = [channel, regid](bool ok, const std::string&, const Json&) {
        if (!ok) return;
        Player::me()->setSession("push_channel", channel);
        Player::me()->setSession("push_regid", regid);
    };
    player->act({{"type", "set_push_device"},
                 {"channel", channel},
                 {"regid", regid},
                 {"device_id", PlatformUtils::getDeviceId()}},
                remember, player);
}

Magician::Params boardParams(const Json& item, const std::string& logoPath) {
    Magician::Params params{{"name", item["name"].asString()},
                            {"description", item["description"].asString()},
                            {"change_version", item.has("versions") ? "T" : "F"},
                            {"version_name", item["version_name"].asString()}};
    // A tag "new" asks for the frame "nav_tag_new.png"; without such a frame the parameter stays
    // unset.
    setFrameParam(params, "local_tag", format("nav_tag_%s.png", item["tag"].asString()));
    setLogoParam(params, item["logo"].asString(), logoPath);
    return params;
}

}  // namespace

void NavigationScene::willLoad() {
    name = "navigation";
    Player::me()->onlineResume();
    registerPushDevice();
    // `section()` reads "grade_real_id", so this must come before its first use, in `trackVisit`.
    setInstanceData("grade_section_id", Player::me()->getGradeSectionId());
    setInstanceData("grade_real_id", Player::me()->getGradeSectionId());
    if (!isReturning()) trackVisit();
    if (Settings::getInstance()->isTrue("disable_report_net_error"))
        System::setSetting("disable_report_net_error", "true");

    style()->loadChildren(root, "bgs");
    coverScreen(root->child("backdrop"));
    setLoading(LoadingPanel::create(false, true, true));
    logPageView(format("/Quillmoor/navigation.shtml?grade_id=%d", section()));
    // `isRefresh` looks at the instance data, so "from" must be moved there before the preview
    // test below. Clearing it in the intent keeps a later load of the same scene from passing for
    // a refresh.
    setInstanceData("from", intent["from"].asString());
    setIntent("from", "");

    const bool preview = Settings::getInstance()->isTrue("enable_preview_cache") && !isReturning() && !isRefresh() &&
                         Player::me()->hasCache(navigationKey(section()));
    if (preview) return refreshEntry();
    // The task is counted once here, not in `loadEntry`, because that method calls itself again on
    // failure and ends the task only once.
    increaseTask();
    loadEntry();
}

void NavigationScene::trackVisit() {
    identifyUser();
    trackEvent("nav", {{"grade_id", section()}});
    System::setSetting("user_id", std::to_string(Client::currentUserId()));
}

void NavigationScene::loadEntry() {
    const auto onRead = [this](bool, const std::string& message) {
        // The entry decides, not the success flag: a failed request still lets the scene go on
        // when the section is cached.
        if (!navigationEntry(section()).isNull()) return decreaseTask();
        if (VDirector::getInstance()->getStackSize() > 1) return finishWithError(message);
        // Closing the only scene would leave an empty window.
        toastError(message);
        root->runAction(after(kRetrySeconds, [this] { loadEntry(); }));
    };
    Player::me()->preload(navigationRequest(section()), onRead, this);
}

// The boards are built again only where the fresh entry differs from the cached one: building them again takes away
// the button under a finger that is pressing it.
void NavigationScene::refreshEntry() {
    // `shown` is a copy taken before the request. A reference into the cache could not serve for
    // comparing the old entry with the fresh one.
    const auto reloadAfterEntrance = [this, shown = Json(navigationEntry(section()))] {
        // The check repeats until the entrance flag is back to 0, so boards are not replaced while
        // they slide in. Then it unschedules itself and compares once.
        if (instanceData["comein_animate"].asInt() > 0) return;
        root->unschedule("wait_reload");
        if (navigationEntry(section()) != shown) reloadContent(false);
    };
    const auto onRead = [this, reloadAfterEntrance](bool ok, const std::string&) {
        // An answer that comes before the scene has entered needs no check, since `willEnter`
        // builds the boards from the entry as it then stands.
        if (ok && state == STATE_ENTERED) root->schedule("wait_reload", 0, reloadAfterEntrance);
    };
    Player::me()->preload(navigationRequest(section()), onRead, this, true);
}

void NavigationScene::willEnter() {
    // When a family scene is opened instead, nothing is built here, and `scroll_` and `bottle_`
    // stay null. The methods that use them therefore test them first.
    if (enterTargetFamily()) return;

    put(Layer::create()).named("content").in(root);
    reloadContent(true);
    bottle_ = put(ExpBottlePanel::create()).at(1820, 100).named("exp_bottle").in(root);

    // Jumps and the menu's entrance belong to a first arrival; on a return or a refresh they would
    // be repeated.
    const bool isArriving = !isReturning() && !isRefresh();
    listenToChoosers();
    if (isArriving && isInForground()) performIntentTargets();
    auto* menu = MenuFragment::addTo(this, MenuFragment::Mode::Full);
    if (isArriving) menu->flyIn();
    if (!Settings::getInstance()->has("disable_exit_back_remind")) ExitReminder::listen(this);
}

void NavigationScene::reloadContent(bool comeIn) {
    auto* content = root->child("content");
    if (!content) return;
    // The offset must be read before the children are removed, because the scroll view it comes
    // from is one of them.
    const float offset = scrollLeft();
    content->removeAllChildren();
    // `refreshEntry` waits while this flag is 1. The timer below clears it after
    // `kEntranceSeconds`; without an entrance it is 0 from the start.
    setInstanceData("comein_animate", comeIn ? 1 : 0);
    if (comeIn)
        root->scheduleOnce("comein_animate", kEntranceSeconds, [this] { setInstanceData("comein_animate", 0); });

    const auto waterfall = VWaterfallView::create();
    // The width starts at 0 and is read only after the boards have been added, when the scroll
    // view needs the size of its contents.
    waterfall->setDemension(0, style()->getDouble("waterfall_height"));
    const Json& items = navigationEntry(section())["items"];
    for (int index = 0; index < std::ssize(items.elements()); ++index) {
        auto* board = addBoard(waterfall, items[index], index);
        // The offset moves the starting point along with the visible part of the row: at offset
        // 500, a board 400 wide starts from 500 + 2000 + 200 = 2700.
        if (board && comeIn) slideInFrom(board, offset + 2000 + board->width() / 2);
    }

    scroll_ = put(VuiScrollView::create()).sized(windowSize()).at(0, -27).named("scroll").in(content);
    scroll_->setDirection(ScrollView::Direction::Horizontal);
    scroll_->setBounceEnabled(true);
    const float padding = style()->getDouble("scroll_padding");
    // The padding counts on both sides: a row of 3000 with a padding of 50 gives 3100. The size
    // must be set before the jump to the old offset, which needs that range.
    scroll_->setInnerContainerSize({waterfall->width() + 2 * padding, screenHeight()});
    put(waterfall).anchored(anchor::kLeft).at(style()->getPos("waterfall_pos")).in(scroll_);
    if (offset > 0) scroll_->jumpToHorizontal(offset);
}

Node* NavigationScene::addBoard(Node* waterfall, const Json& item, int index) {
    // The parameters go to the shared style object, so they must be set for each board right
    // before it is loaded.
    style()->setParams(boardParams(item, navigationEntry(section())["logo_path"].asString()));
    auto* board = style()->loadChild(waterfall, format("board_%s", item["board_type"].asString()));
    auto* button = board ? board->child<VButtonBase>("button") : nullptr;
    // A board without a button is kept but does not react to taps; an unknown board type gives
    // null, which the caller checks before the entrance.
    if (!button) return board;

    button->clickCallback = [this, item] { openItem(item); };
    if (auto* changeVersion = button->child<VButtonBase>("change_version")) {
        // Only the index is captured, and the item is looked up at the tap, so the version panel
        // gets the entry as it stands then.
        changeVersion->clickCallback = [this, index] {
            const Json& current = navigationEntry(section())["items"][index];
            if (!current["versions"].isNull())
                openPanel<NavVersionPanel>(NavVersionPanel::intentFor(current, section()));
        };
    }
    return board;
}

float NavigationScene::scrollLeft() const {
    // Without a scroll view, before the first build or after `willExit`, the saved offset counts.
    return scroll_ ? scroll_->getScrollLeft() : instanceData["scroll_left"].asFloat();
}

void NavigationScene::reloadScene() {
    const auto fresh = create();
    // The fresh scene has no scroll view yet, so its first `reloadContent` picks the offset up
    // from here.
    fresh->setInstanceData("scroll_left", scrollLeft());
    openScene(fresh, {{"from", "refresh"}}, START_REPLACE);
}

void NavigationScene::willExit() {
    // The offset must be saved while `scroll_` is still set; after that `scrollLeft` would only
    // return the older saved value.
    setInstanceData("scroll_left", scrollLeft());
    scroll_ = nullptr;
    bottle_ = nullptr;
}

void NavigationScene::willCover() {
    if (bottle_) bottle_->setMusicEnable(false);
}

void NavigationScene::willDiscover(const Json& data) {
    if (bottle_) bottle_->setMusicEnable(true);
    if (data["set_version_success"].isTrue()) {
        // It waits for the fresh scene, which opens the option chooser again.
        if (data["from"] == "nav_options") VMessage::getInstance()->dispatch("open_nav_reload", data["from_id"]);
        reloadScene();
    }
    if (data.has("navi_to")) naviToTarget(data["navi_data"], data["navi_target"].asString());
}

}  // namespace qm
