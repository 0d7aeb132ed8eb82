/*
 * Shows the stages of one product as pages of cards, drawn from the player's cache, and leads from
 * a card to a round, a claim or the story. Loading reads the stages and then fetches the product's
 * resource group; entering builds the content layer, which reloadContent can clear and fill again
 * on its own. A claim copies the old states first, then replaces the claimed card and the next
 * one, so that both can animate from old to new. Cards are found by a name made from the stage id,
 * and their tags hold their position on the page.
 */
#include "products/arithmetic/KsStageScene.h"

#include <algorithm>

#include "base/JsonTools.h"
#include "base/SafePath.h"
#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "navigation/grade/family/NavMenuFrag.h"
#include "navigation/menu/MenuFragment.h"
#include "products/arithmetic/AdventureParts.h"
#include "products/arithmetic/AdventureRules.h"
#include "products/arithmetic/Dialog.h"
#include "products/arithmetic/KsEnergyPanel.h"
#include "products/arithmetic/KsGetGadgetPanel.h"
#include "products/arithmetic/KsScenarioPanel.h"
#include "products/arithmetic/KsStartPanel.h"
#include "products/arithmetic/StageCard.h"
#include "services/screen/ScreenKit.h"
#include "ui/style/Magician.h"

namespace qm {

using namespace adventure;

namespace {

// Added to a card's index on its page, and subtracted again when a card is replaced: tag 1002
// gives index 2, and with it the same place and art.
constexpr int kFirstCardTag = 1000;
constexpr float kFlyInEdge = 2200;
// Over the menu and the flying chips.
constexpr int kStoryZ = 200;
constexpr const char* kResourcesFailed = "资源文件加载失败";

Magician* style() {
    return Magician::getInstance("style_ks_stages.json");
}

int cardsPerPage() {
    // At least 1, because the page sums divide by it.
    return std::max(style()->getInt("page_size"), 1);
}

std::string cardName(int stageId) {
    return format("stage-%d", stageId);
}

std::string changeMessage(int productId, int stageId) {
    return format("ks_change-%d-%d", productId, stageId);
}

// For the last stage this asks for an index past the end; showClaim takes a null result to mean
// that no stage follows.
const Json& stageAfter(const Json& stages, int stageId) {
    const auto all = stages.elements();
    const auto found = std::ranges::find(all, stageId, [](const Json& stage) { return stage["id"].asInt(); });
    return stages[found - all.begin() + 1];
}

// The shown page's cards, and the first of the next page, which passes by on its way.
void flyCardsIn(const VPageLayout& pager) {
    if (const Node* page = pager.getPageNode(pager.getCurrentPage())) {
        for (const auto& card : page->children()) flyIn(card, kFlyInEdge);
    }
    // The card's x counts from its own page, which lies one pager width further right. With a
    // width of 1650 it starts at 550 there, level on the screen with the others at 2200.
    if (const Node* next = pager.getPageNode(pager.getCurrentPage() + 1))
        flyIn(next->childByTag(kFirstCardTag), kFlyInEdge - pager.width());
}

}  // namespace

void KsStageScene::willLoad() {
    name = "ks_stage";
    addDependSheet("kousuan");
    style()->loadChildren(root, "bgs");
    // Must stand before readStages, whose pending tasks belong to this loading.
    setLoading(LoadingPanel::create(false, true, true));
    logPageView(format("/Quillmoor/ks_stages.shtml?product=%d", productId()));
    if (productId() > 0) readStages();
}

void KsStageScene::willEnter() {
    addLandscape(root);
    // A layer of its own, so that a reload clears the cards and the energy button but leaves the
    // landscape, the map button and the menu.
    put(Layer::create()).named("content").in(root);
    reloadContent(true);
    const auto openMap = [this] { openPanel<KsScenarioPanel>({{"product_id", productId()}}); };
    // The name matters: a claimed chip flies to this corner, and flyChipToMap looks up "map" to
    // make the button pulse.
    putButton("ks_map", openMap).at(1800, 80).named("map").in(root);

    auto* menu = MenuFragment::addTo(this, MenuFragment::Mode::BarOnly);
    if (isReturning()) menu->flyIn();
    NavMenuFrag::addTo(this);
    checkScenario();
}

void KsStageScene::willExit() {
    // Takes back the search path that loadResource added. The group's name is kept in instanceData
    // because the entry is not consulted again here.
    if (isLeaving() && instanceData.has("group_name"))
        FileServer::getInstance()->removeSearchPath(instanceData["group_name"].asString());
}

void KsStageScene::willDiscover(const Json&) {
    // Chips may have made the next piece of story due, and it waits until the gadget has been
    // celebrated.
    if (openTag(this) == "get_gadget") checkScenario();
}

const Json& KsStageScene::stages() const {
    return Player::me()->getKsStages(productId());
}

// With the preview cache on and stages at hand, the scene opens on the cached cards and the reply
// only refreshes them. Otherwise loading holds a pending task until the reply is in. The story is
// asked for only when its own cache entry has expired.
void KsStageScene::readStages() {
    const std::string key = cache_key::ksStages(productId());
    const bool needsStory = Player::me()->isExpired(cache_key::ksScenario(productId()));
    const RequestParams read{{"type", "ks_stages"}, {"product_id", productId()}, {"scenario", needsStory ? 1 : 0}};

    if (Settings::getInstance()->isTrue("enable_preview_cache") && !isReturning() && !stages().isNull()) {
        // Records that are still unsent would be missing from what the service has just said.
        const auto refresh = [this](bool, const std::string&) {
            if (stages().isNull() || state != STATE_ENTERED || Player::me()->hasSyncData()) return;
            // A card's flight takes 0.61 seconds, so the wait lets one that has just begun end
            // before the cards are replaced. The new cards then appear in place.
            root->scheduleOnce("reload_content", 0.7f, [this] { reloadContent(false); });
        };
        loadResource();
        Player::me()->preload(read, refresh, this, true, key);
        return;
    }
    const auto onRead = [this, endTask = pendingTask(this)](bool ok, const std::string& message) {
        // The resources come first: loadResource takes its own pending task before this one ends,
        // so loading cannot finish in between.
        if (ok) loadResource();
        if (isActive()) endTask(ok, message);
    };
    Player::me()->preload(read, onRead, this, false, key);
}

// Makes the product's downloaded files available by name. Without a group there is nothing to wait
// for; a group that is already on disk is used at once, and another is downloaded first.
void KsStageScene::loadResource() {
    const Json& entry = entryOf(productId());
    const std::string group = entry["resource_dir_name"].asString();
    if (group.empty()) return;
    // A name that leads out of the download folder names a group that cannot be had.
    if (!isSafeRelativePath(group)) return pendingTask(this)(false, kResourcesFailed);
    setInstanceData("group_name", group);

    auto* fileServer = FileServer::getInstance();
    // The pending task is taken here, before the download starts. Completeness is checked anew
    // when it ends, whatever the download's context says, so an incomplete group never joins the
    // search path and fails the loading instead.
    const auto useGroup = [fileServer, group, endTask = pendingTask(this)] {
        const bool complete = fileServer->isGroupDownloaded(group);
        if (complete) fileServer->addSearchPath(group, true);
        endTask(complete, kResourcesFailed);
    };
    if (fileServer->isGroupDownloaded(group)) return useGroup();
    fileServer->groupDownload(entry["resource_files"], group, this,
                              [useGroup](const GroupDownloadContext&) { useGroup(); });
}

void KsStageScene::reloadContent(bool animate) {
    Node* content = root->child("content");
    if (!content) return;
    // Old cards must go before new ones come, or findCard could meet two with the same name.
    content->removeAllChildren();

    const int focusIndex = lastOpenIndex(stages());
    focusStageId_ = stages()[focusIndex]["id"].asInt();
    // The page last shown wins over the page of the last open stage. For the latter, index 7 with
    // 3 cards a page gives 7 / 3 + 1 = page 3.
    const auto* pager =
        addPager(content, instanceData["current_page"].asInt(std::max(focusIndex, 0) / cardsPerPage() + 1));
    if (animate) flyCardsIn(*pager);
    addEnergyButton(content);
}

VPageLayout* KsStageScene::addPager(Node* content, int startPage) {
    const int perPage = cardsPerPage();
    // Rounded up, so a part page counts: 7 stages at 3 a page give (7 + 2) / 3 = 3 pages.
    const int pages = (static_cast<int>(stages().elements().size()) + perPage - 1) / perPage;
    auto* pager = put(VPageLayout::create()).sized(1650, screenHeight()).at(210, -20).named("stages").in(content);
    pager->setPages(pages);
    pager->setPreloadStrategy(1, 0);
    // Pages count from 1, so page 2 at 3 a page starts with index 3. The stages are read afresh
    // for each page, which lets a page built after a claim show the new state; the gaps of a short
    // last page are skipped.
    pager->pageLoadCallback = [this, perPage](Node* pageNode, int page) {
        for (int index = 0; index < perPage; ++index) {
            const Json& stage = stages()[(page - 1) * perPage + index];
            if (!stage.isNull()) pageNode->addChild(loadCard(stage, index));
        }
    };
    pager->pageChangedCallback = [this](int page, int, int) { setInstanceData("current_page", page); };

    const auto dots = VDotPageNo::create();
    dots->setImage("g_dot3.png", "g_dot3_selected.png");
    dots->setSep(70);
    putPageDots(pager, dots).at(style()->getPos("page_dot_pos")).in(content);
    // A remembered page may no longer exist when the list has become shorter; page 1 stands in for
    // it.
    pager->scrollTo(startPage >= 1 && startPage <= pages ? startPage : 1, false);
    return pager;
}

void KsStageScene::addEnergyButton(Node* content) {
    const auto button = VButton::create(putEnergyBar().node(), putEnergyBar("ks_energy_pressed.png").node());
    button->clickCallback = [] { openPanel<KsEnergyPanel>(); };
    put(button).at(1515, 80).named("energy").in(content);

    auto* label = putLabel(energyText(), 42).at(kEnergyLabelPosition).in(button);
    // The payload holds what to take off the cached energy, so an amount of 0 shows the cached
    // figure again.
    const auto countDown = [label](const Json& payload) {
        label->setString(energyText(payload["energy"].asInt()));
        return true;
    };
    // Each reload comes through here. The earlier listener still holds the label of the content
    // just cleared, so it has to go before the new one is added.
    VMessage::getInstance()->removeListener(this, KsStartPanel::kUseEnergyMessage);
    VMessage::getInstance()->addListener(KsStartPanel::kUseEnergyMessage, countDown, this);
}

RefPtr<Node> KsStageScene::loadCard(const Json& stage, int index) {
    const int id = stage["id"].asInt();
    // Stays null when the card is built for the first time, and then nothing animates. If several
    // old states come, the first one counts.
    Json before;
    VMessage::getInstance()->addListenerOnce(changeMessage(productId(), id), [&](const Json& payload) {
        if (before.isNull()) before = payload;
        return true;
    });

    const auto card = buildStageCard(*style(), stage, before, index, root);
    if (!card) return nullptr;
    card->setTag(kFirstCardTag + index);
    card->setName(cardName(id));
    card->clickCallback = [this, id] { openStage(id); };
    if (auto* claim = card->find<VButton>("get_clip")) claim->clickCallback = [this, id] { claimChips(id); };
    // The id must be above 0 because a focus of 0 stands for no open stage.
    if (id > 0 && id == focusStageId_) beckon(card);
    return card;
}

Node* KsStageScene::findCard(int stageId) const {
    return root->find(cardName(stageId));
}

void KsStageScene::openStage(int stageId) {
    const Json& stage = elementById(stages(), stageId);
    const int open = CardState(stage).open ? 1 : 0;
    logPageView(format("/Quillmoor/ks_start.shtml?product=%d&stage_id=%d&valid=%d&opened=%d", productId(), stageId,
                       open, open));
    trackEvent("ks_open", {{"pid", productId()},
                           {"id", stageId},
                           {"ks_name", stage["name"].asString()},
                           {"opened", open},
                           {"valid", open}});

    if (open) {
        // The centre in world coordinates, as the energy flies to it in another panel.
        const Vec2 target = findCard(stageId)->worldBounds().center();
        return openPanel<KsStartPanel>(
            {{"product_id", productId()}, {"stage_id", stageId}, {"target_x", target.x}, {"target_y", target.y}});
    }
    // A shut card answers with a notice that names the gadget of the focus stage, where the pupil
    // can go on. The params are set first because the notice is resolved against them.
    const Json& focus = elementById(stages(), focusStageId_);
    if (focus.isNull()) return;
    style()->setParams({{"gadget_name", focus["gadget_name"].asString()}});
    const std::string notice = style()->getStringByString(entryOf(productId())["invalid_notice"].asString());
    if (!notice.empty()) toastError(notice);
}

void KsStageScene::claimChips(int stageId) {
    logPageView(format("/Quillmoor/ks_get_clip.shtml?product=%d&stage_id=%d", productId(), stageId));
    // The reply replaces the cached stages, so the cards' old states are copied now.
    const auto onAnswer = [this, before = elementById(stages(), stageId),
                           nextBefore = stageAfter(stages(), stageId)](const Json& result) {
        // A refusal only shows its message; the cards stay as they are.
        if (!result["success"].isTrue()) return toastError(result["message"].asString(kBadReplyMessage));
        showClaim(before, nextBefore, result["gadget"]);
    };
    actBehindOverlay(this, {{"type", "ks_get_clip"}, {"product_id", productId()}, {"stage_id", stageId}}, onAnswer,
                     {.overlay = ConnectionPanel::create(false, "")});
}

void KsStageScene::showClaim(const Json& before, const Json& nextBefore, const Json& gadget) {
    const Node* card = findCard(before["id"].asInt());
    // Read before the rebuild below, which removes this card from its page.
    const int index = card ? card->tag() - kFirstCardTag : 0;
    if (const int nextId = nextBefore["id"].asInt(); !nextBefore.isNull()) {
        // The focus moves before either card is rebuilt, since loadCard decides then which one
        // beckons: the next card starts and the claimed one stops.
        if (CardState(elementById(stages(), nextId)).open) focusStageId_ = nextId;
        rebuildCard(nextBefore);
    }
    rebuildCard(before);

    if (!gadget.isObject()) return;
    openTaggedPanel(
        this, "get_gadget", makeRef<KsGetGadgetPanel>(),
        {{"delay", 1.2}, {"item_index", index}, {"image_dir", entryOf(productId())["image_dir"]}, {"data", gadget}});
}

// On whichever built page holds the card.
void KsStageScene::rebuildCard(const Json& before) {
    const int id = before["id"].asInt();
    // No card is found when its page is not built; that page will read the new state when it is.
    Node* old = findCard(id);
    if (!old) return;
    // The old state is sent before loadCard runs, which asks for this very message and hands the
    // state to the card's animation.
    VMessage::getInstance()->dispatch(changeMessage(productId(), id), before);
    // The old card supplies the page and the index, so it is removed last.
    old->parent()->addChild(loadCard(elementById(stages(), id), old->tag() - kFirstCardTag));
    old->removeFromParent();
}

// Plays the slide set that is due, if any. Its start marks it as read, and its end looks again, so
// sets that fall due one after another play in a chain.
void KsStageScene::checkScenario() {
    const Json& set = dueSlideSet(entryOf(productId()), slideSetsOf(productId()));
    if (set.isNull()) return;

    const int no = set["no"].asInt();
    auto* dialog = put(Dialog::create(set["slides"])).named("dialog").z(kStoryZ).in(root);
    dialog->startCallback = [this, no] { Player::me()->ksReadScenario(productId(), no); };
    dialog->endCallback = [this, no] {
        // A set that leads to itself would never let the pupil go.
        if (entryOf(productId())["scenario_current_no"].asInt() != no) checkScenario();
    };
    dialog->startPlay();
}

}  // namespace qm
