// The board's frame and tabs, and the list and card that the tabs share.

#include "community/board/BoardPanel.h"

#include "community/board/BoardParts.h"
#include "community/board/ClassGroups.h"
#include "community/board/RankingRow.h"
#include "community/board/ThumbUpLogPanel.h"
#include "community/board/ThumbUps.h"
#include "community/board/UserDetailPanel.h"
#include "engine/io/UserDefaults.h"
#include "services/screen/ScreenKit.h"
#include "services/screen/Sharing.h"
#include "ui/buttons/VTabView.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

// The height of one row, from which makeList derives both the column's height and each row's
// position.
constexpr float kRowPitch = 110;

// True once after an installation or an update, whose cache may hold a clan in an older form.
bool takeForcedReload() {
    constexpr const char* kKey = "reload_clan_201811";
    // Asking also spends the flag: the first call stores it and returns true, and later calls
    // return false. The caller has to keep the answer, as willLoad does.
    if (UserDefaults::getInstance()->getBool(kKey)) return false;
    UserDefaults::getInstance()->setBool(kKey, true);
    return true;
}

// With "show_banji" on, a pupil who has a class sees the tab even if joining is disabled. A pupil
// without one sees it only while joining is possible, since the tab then offers little but the way
// into a class.
bool showsClassTab() {
    auto* settings = Settings::getInstance();
    const bool hasClass = settings->get("show_banji").isTrue() && !Player::me()->getBanji().empty();
    return hasClass || (settings->isTrue("show_banji") && !settings->isTrue("disable_join_banji"));
}

void openCard(int userId) {
    openPanel<UserDetailPanel>({{"user_id", userId}});
}

void addTitle(Node* inner, const char* title) {
    static constexpr AStarFlash::Params kFlashes[] = {
        {{886, 70}, 1, 1, 0.2f}, {{296, 97}, 2, 1.2f, 0.4f}, {{169, 78}, 1, 1.6f, 0.3f},
        {{787, 102}, 3, 2, 1},   {{425, 37}, 3, 3, 2},       {{600, 78}, 3, 4, 0.5f},
    };
    auto* ribbon = putSprite("cp_title_bg.png").at(kMiddleX, middleY() + 457).z(1).in(inner);
    putSprite(title).at(510, 86).in(ribbon);
    for (const auto& flash : kFlashes) put(AStarFlash::createWithParam(flash)).z(1).in(ribbon);
}

// The row layout places caption, figure and unit one after another, so the unit moves along with a
// longer figure, as in "累计坚持 12 天". The x is the left edge of the whole row.
void addTotal(Node* strip, const char* caption, const std::string& figure, const char* unit, float x) {
    const auto row = VRowLayout::create();
    row->addChild(putBitmapText("clan_word_font", caption).node(), 0.55f);
    row->addChild(putBitmapDigits("clan_rank_font", figure).node(), 0.5f, 5);
    row->addChild(putBitmapText("clan_word_font", unit).node(), 0.55f, 5);
    put(row).anchored(anchor::kLeft).at(x, 51).scaled(0.9f).in(strip);
}

}  // namespace

void BoardPanel::willLoad() {
    trackEvent("ranking");
    setLoading(LoadingPanel::create(false, true, true));
    setBackground(kDimmed);
    addDependSheet("board");
    const bool force = takeForcedReload();
    // beginTab stores "target", so its presence means that a tab has been drawn before. The panel
    // is then coming back and enters without requesting the clan again.
    if (!instanceData.has("target")) preloadBeforeEnter(this, {{"type", "clan"}}, force);
}

void BoardPanel::willEnter() {
    // The container needs its name and its place in root before addTabs runs, because the first
    // tab is drawn from there and beginTab looks the container up.
    auto* container = put(Layer::create()).named("container").in(root);
    putNineSlice("title_new_box_s9.png", 1690, 924).at(kMiddleX + 5, middleY() - 20).in(container);
    putCloseButton(this).at(1766, middleY() + 432).z(2).in(container);
    addTabs(container);
    addShareButton(container, "cp_share", "board");
    toastShareResults(this, {"board"});
    popIn(container);
}

// Keeps the list's position for the next entry, where makeList picks it up. A tab without a list
// has no "scroll" node, and nothing is stored then.
void BoardPanel::willExit() {
    if (const auto* list = root->find<VuiScrollView>("scroll"))
        setInstanceData("last_scroll_top", list->getScrollTop());
}

void BoardPanel::addTabs(Node* container) {
    auto* tabs = put(VTabView::create()).in(container);
    float y = middleY() + 255;
    for (const std::string tab : {"class", "clan", "top"}) {
        // Skipping comes before the step down, so the tabs close up: without the class tab, "clan"
        // takes the top slot at 255 above the middle and "top" follows at 5 below it.
        if (tab == "class" && !showsClassTab()) continue;
        const std::string off = format("cp_%s_off.png", tab);
        tabs->addMenu(put(VButton::create(off, off, format("cp_%s_on.png", tab)))
                          .at(kMiddleX + 872, y)
                          .named("tab_" + tab)
                          .node(),
                      tab);
        y -= 260;
    }

    // The tab stored by an earlier showing wins over the one that the intent asked for, so a
    // return leads back to where the pupil left.
    const std::string target = (instanceData.has("target") ? instanceData : intent)["target"].asString();
    // The callback is set twice around switchTo: the tab opened here is drawn as a first showing,
    // and each later switch as an ordinary one. Only the clan tab treats the two differently.
    tabs->switchCallback = [this](const std::string& tab) { renderTab(tab, true); };
    tabs->switchTo(target == "class" || target == "top" ? target : "clan");
    tabs->switchCallback = [this](const std::string& tab) { renderTab(tab, false); };
}

void BoardPanel::renderTab(const std::string& tab, bool firstShowing) {
    logPageView(format("/Quillmoor/clan.shtml?type=%s", tab));
    if (tab == "clan") return renderClan(firstShowing ? ClanView::FirstShowing : ClanView::Members);
    if (tab == "top") return renderTop();
    // The group may have gone with a class that the pupil has left since.
    const int last = instanceData["last_class_index"].asInt();
    // A stored index of 5 with three groups left falls back to 0. Without any group 0 is passed as
    // well, and renderClass checks it again and draws the empty state.
    renderClass(last < std::ssize(tabbedGroups(Player::me()->getBanji())) ? last : 0);
}

// Every tab starts here. Removing the old "inner" layer takes the former tab's card and list with
// it, so node pointers from an earlier drawing must not be used afterwards unless they are held.
// The frame, the tabs and the close button lie outside that layer and stay.
Node* BoardPanel::beginTab(const std::string& tab, const char* title) {
    setInstanceData("target", tab);
    auto* container = root->child("container");
    container->removeChildByName("inner");
    auto* inner = put(Layer::create()).named("inner").z(1).in(container);
    addTitle(inner, title);
    return inner;
}

void BoardPanel::renderTop() {
    auto* inner = beginTab("top", "cp_title_clan.png");
    put(makeList(Player::me()->getTopPlayers(), Ranking::Top, {1620, 840})).at(151, middleY() - 446).in(inner);
}

// The order of the rows is the ranking: places are counted from 1 as the rows come, without
// sorting here.
RefPtr<Node> BoardPanel::makeList(const Json& rows, Ranking ranking, Size size) {
    const int ownId = Player::me()->getProfile()["id"].asInt();
    const auto column = Node::create({size.width, kRowPitch * rows.elements().size()});
    int place = 0;
    for (const Json& pupil : rows.elements()) {
        const int id = pupil["id"].asInt();
        const auto row = makeRef<RankingRow>(ranking, pupil, ++place, id == ownId);
        // The callbacks copy the id and the ranking, as they run long after the call, when the
        // Json of the row may be gone.
        row->clickCallback = [id] { openCard(id); };
        row->thumbUpCallback = [this, id, ranking] { giveThumbUp(id, ranking); };
        // Rows are centred in their slots from the top down. Three rows make a column of 330, with
        // centres at 275, 165 and 55.
        put(row).at(811, column->height() - kRowPitch * (place - 0.5f)).in(column);
    }

    const auto list = putScrollColumn(column, size, 0, 20).named("scroll").node();
    // The stored position serves one list only. Resetting it lets a list drawn after a change of
    // tab or group start at the top.
    list->jumpToVertical(instanceData["last_scroll_top"].asFloat());
    setInstanceData("last_scroll_top", 0);
    return list;
}

void BoardPanel::addMemberList(Node* inner, const Json& rows, Ranking ranking, float height) {
    put(makeList(rows, ranking, {1620, height})).at(151, middleY() - 445).z(10).in(inner);
}

// Any ranking but the clan's is sent as the class's. Top rows have no thumb-up button, so taps
// come from the other two rankings alone.
void BoardPanel::giveThumbUp(int userId, Ranking ranking) {
    const bool inClan = ranking == Ranking::Clan;
    sendThumbUp(this, {{"type", "thumbup"},
                       {"user_id", userId},
                       {"scene", int{inClan ? kThumbUpInClan : kThumbUpInClass}},
                       {"board_type", inClan ? "clan" : "banji"}});
}

// The card is returned so that the clan and class tabs can add their own parts to its right half.
Node* BoardPanel::addStandingCard(Node* inner, const Standing& standing) {
    const Json& profile = Player::me()->getProfile();
    auto* card = putNineSlice("g_sbox_s9.png", 1626, 214).at(kMiddleX, middleY() + 297).named("standing").in(inner);
    auto* strip = putSprite("cp_inbg_long.png").at(445, 64).in(card);
    auto* rankPlate = putSprite("cp_extra_bg.png").at(90, 59).scaled(0.9f).in(card);
    // Only a ranked pupil gets a node named "rank". renderClan searches for that name to animate
    // it and has to expect null otherwise.
    if (standing.ranked) {
        putBitmapText("cp_exlfont", format("我的排名%d", standing.rank), -3).at(89, 63).named("rank").in(rankPlate);
    } else {
        putLabel("暂无排行", 24).at(89, 63).in(rankPlate);
    }

    addPortrait(card, profile, {90, 135}, {210, 154});
    // A bare touch area over the portrait opens the pupil's own card. The inner callback copies
    // the id, because the references captured by the outer one end with this method.
    put(VButton::create(Size{337, 337}))
        .with([&](VButton& area) { area.clickCallback = [id = profile["id"].asInt()] { openCard(id); }; })
        .at(90, 135)
        .named("own_card")
        .in(card);
    putBoldLabel(UTF8Utils::ellipsis(standing.name, 20), 48).anchored(anchor::kLeft).at(260, 160).in(card);

    putSprite("cp_star_small.png").at(144, 52).in(strip);
    putBitmapDigits("clan_rank_font", standing.stars).at(227, 51).scaled(0.9f).in(strip);
    addTotal(strip, "累计坚持", standing.days, "天", 305);
    addTotal(strip, "累计赞", standing.thumbUps, "个", 557);
    checkNewThumbup(
        putButton("cp_my_thumbups", [] { openPanel<ThumbUpLogPanel>(); }).at(855, 51).named("my_thumbups").in(strip));
    return card;
}

// Requests the thumb-up logs and then lets hasThumbUpToReturn judge them from the Player's data. A
// failed request leaves the button without a mark.
void BoardPanel::checkNewThumbup(Node* button) {
    // The tab may have changed by the time of the answer, so the button is held.
    const auto onLogs = [button = RefPtr<Node>(button)](bool ok, const std::string&) {
        if (ok && hasThumbUpToReturn()) putSprite("g_remind.png").at(177, 68).named("new_remind").in(button);
    };
    Player::me()->preload({{"type", "thumbup_logs"}}, onLogs, this);
}

}  // namespace qm
