/*
 * Assembles the overlay according to its mode and routes its buttons to the panels they open. Both
 * menus report an entry by name to one method, which picks the panel and sees to the extra box.
 * Much of the wiring goes by child name: "back", "thumbup_tip" and "login_tip" are looked up again
 * later. The buttons and menus exist only from entering on, so whatever may run earlier has to
 * check the state.
 */
#include "navigation/menu/MenuFragment.h"

#include "account/login/PhoneLoginPanel.h"
#include "account/settings/SettingPanel.h"
#include "community/board/BoardPanel.h"
#include "community/board/ThumbUps.h"
#include "community/messages/MessageListPanel.h"
#include "engine/io/UserDefaults.h"
#include "exercise/homework/HomeworkListPanel.h"
#include "exercise/review/MistakePanel.h"
#include "framework/StepQueue.h"
#include "mall/MallPanel.h"
#include "navigation/grade/HelpPanel.h"
#include "navigation/menu/ExtraMenu.h"
#include "navigation/menu/MenuRow.h"
#include "navigation/menu/NewsTicker.h"
#include "navigation/menu/ProfileBar.h"
#include "rewards/envelope/HongBaoInfoPanel.h"
#include "services/WebSceneUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

ActionPtr nudge() {
    return forever(sequence(repeat(thereAndBack(scaleBy(0.2f, 1.05f)), 2), delay(0.5f)));
}

// Only logs later than the last view count; one with the same timestamp is already seen, and an
// empty list gives false.
bool hasUnseenThumbUps() {
    const std::int64_t lastView = thumbUpsSeenUntil();
    return std::ranges::any_of(Player::me()->getData("thumbup_logs").elements(),
                               [=](const Json& log) { return log["news_timestamp"].asInt64() > lastView; });
}

}  // namespace

MenuFragment* MenuFragment::addTo(VScene* host, Mode mode, int z) {
    const auto menu = makeRef<MenuFragment>();
    // The mode has to be set before the fragment is added, because entering reads it to decide
    // what to build.
    menu->setIntent("mode", static_cast<int>(mode));
    menu->backCallback = [host] { host->finish(); };
    host->addFragment(menu, z);
    return menu;
}

// The order matters: the thumb-up hints hang on the clan button, and an emptied mail button flies
// to the menu button, so both must exist before those steps.
void MenuFragment::willEnter() {
    addProfileBar();
    clanButton_ = putButton("m_clan", [this] { openClan(); }).at(90, screenHeight() - 80).named("clan").in(root);
    addBackButton();
    if (mode() == Mode::Full && Settings::getInstance()->get("enable_pocket").isTrue()) addHongBao();
    addMenus();
    // The two buttons are hidden rather than left out, so that their pointers are set in this mode
    // too.
    if (mode() == Mode::BarOnly) {
        clanButton_->setVisible(false);
        menuButton_->setVisible(false);
    } else {
        addThumbUpHints();
    }
    if (mode() == Mode::Full) addEmail();
    beginRolling();
}

void MenuFragment::willExit() {
    endRolling();
}

void MenuFragment::willDiscover(const Json& /*data*/) {
    const std::string tag = openTag(this);
    // Mail may have been read meanwhile, so the unread count is taken afresh. The other modes have
    // no message display, which a mail button would need when pressed.
    if (mode() == Mode::Full && (tag == "message_list" || tag == "message_display")) resetEmailButton();
}

void MenuFragment::listen(const std::string& event, std::function<void(const Json&)> callback) {
    VEventDispatcher::getInstance()->addEventListener(event, std::move(callback), this);
}

// The bar drops from 160 above the top edge to 160 below it: on a screen 1080 high, from 1240 to
// 920.
void MenuFragment::flyIn() {
    const auto slideIn = [this] {
        // Before entering, the bar and clan button are still null, so a step that runs outside the
        // entered state does nothing.
        if (state != STATE_ENTERED) return;
        bar_->setPosition(0, screenHeight() + 160);
        bar_->runAction(ease(Ease::ElasticOut, moveTo(0.6f, {0, screenHeight() - 160})));
        bounceIn(clanButton_);
        bounceIn(root->child("back"));
    };
    StepQueue::getInstance()->addStep(this, slideIn)->run();
}

void MenuFragment::addBackButton() {
    // With a single scene on the stack there is nothing to go back to. An anonymous user gets the
    // login button there, and others get none.
    if (VDirector::getInstance()->getStackSize() < 2) {
        if (Client::currentUserType() == "anony") addLoginButton();
        return;
    }
    // Reads the callback at the press, so a host can replace the one that addTo installed.
    const auto goBack = [this] {
        if (backCallback) backCallback();
    };
    putButton("g_back", goBack).at(1830, screenHeight() - 80).named("back").in(root);
}

void MenuFragment::addLoginButton() {
    const auto signIn = [this] {
        // Marks the tip as done for this session, so a rebuilt menu doesn't show it again.
        Player::me()->setSession("anony.login.tip", 1);
        root->removeChildByName("login_tip");
        openPanel<PhoneLoginPanel>({{"pageType", 1}, {"backType", "reload"}});
    };
    // Takes the back button's name too, so that the fly-in finds whichever of the two is there.
    putButton("m_login", signIn).at(1786, screenHeight() - 80).named("back").in(root);
    if (!Player::me()->hasSession("anony.login.tip"))
        putSprite("m_login_tip.png").at(1628, screenHeight() - 187).named("login_tip").in(root);
}

void MenuFragment::addThumbUpHints() {
    // The flag is set when the clan board is opened from here, so the hint returns with each new
    // menu until then.
    if (!UserDefaults::getInstance()->getBool("is_show_thumbup_tip")) {
        putSprite("cp_thumb_tip.png").at(309, screenHeight() - 192).named("thumbup_tip").running(nudge()).in(root);
    }
    const auto onViewed = [this](const Json&) {
        clanButton_->removeChildByName("new_remind");
        return false;
    };
    VMessage::getInstance()->addListener("thumbup_last_viewed", onViewed, this);

    const auto onLogs = [this](bool ok, const std::string&) {
        if (ok && hasUnseenThumbUps()) showThumbUpRemind();
    };
    Player::me()->preload({{"type", "thumbup_logs"}}, onLogs, this);
}

void MenuFragment::showThumbUpRemind() {
    // Removing the old dot first keeps repeated replies from stacking dots on the button.
    clanButton_->removeChildByName("new_remind");
    putSprite("g_remind.png").at(110, 108).named("new_remind").in(clanButton_);
}

void MenuFragment::addMenus() {
    const auto open = [this](const std::string& entry) { openMenuEntry(entry); };
    menuRow_ = put(makeRef<MenuRow>(open)).at(90, 80).named("menu_container").in(root);
    extraMenu_ = put(makeRef<ExtraMenu>(open)).named("extra_menu_container").in(root);
    // Added after the row, so that it covers the point from which the row's buttons slide out.
    menuButton_ = putButton("m_menu", [this] { switchMenu(); }).at(90, 80).named("menu").in(root);
}

// The row's visibility serves as the open state. It stays visible during its closing slide, so a
// press in that time comes to close again, which ignores it.
void MenuFragment::switchMenu() {
    if (!menuRow_->isVisible()) return menuRow_->open();
    extraMenu_->closeAtOnce();
    menuRow_->close();
}

void MenuFragment::switchExtraMenu() {
    extraMenu_->isOpen() ? extraMenu_->close() : extraMenu_->open();
}

// Serves both menus. The first three entries sit in the row and return before the extra box is
// touched. "more" matches no later branch, so it just toggles the box, while "mail" finds the box
// open, closes it and then opens the list.
void MenuFragment::openMenuEntry(const std::string& entry) {
    if (entry == "mypocket") return openPanel<HongBaoInfoPanel>({{"load_data", 1}});
    if (entry == "mall") return openTaggedPanel(this, "mall", MallPanel::create(), {{"from", "menu"}});
    if (entry == "set") return openTaggedPanel(this, "set", SettingPanel::create());

    // "more" opens the extra box, and each entry of that box closes it.
    switchExtraMenu();
    if (entry == "mail") {
        trackEvent("mail", {{"from", "菜单"}});
        openMessageList();
    } else if (entry == "mistake") {
        openTaggedPanel(this, "mistake", MistakePanel::create(),
                        {{"from", "menu"}, {"grade_id", Player::me()->getGradeId()}});
    } else if (entry == "homework") {
        openTaggedPanel(this, "homework", HomeworkListPanel::create(), {{"from", "menu"}});
    } else if (entry == "feedback") {
        WebSceneUtils::open("feedback");
    } else if (entry == "help") {
        openTaggedPanel(this, "help", HelpPanel::create());
    }
}

void MenuFragment::openClan() {
    root->removeChildByName("thumbup_tip");
    // Kept in the user defaults rather than the session, so the hint stays away after a restart as
    // well.
    UserDefaults::getInstance()->setBool("is_show_thumbup_tip", true);
    trackEvent("ranking", {{"from", "菜单"}});
    openTaggedPanel(this, "clan", BoardPanel::create());
}

void MenuFragment::openMessageList() {
    openTaggedPanel(this, "message_list", MessageListPanel::create());
}

void MenuFragment::beginRolling() {
    ticker_ = put(makeRef<NewsTicker>()).at(kMiddleX, screenHeight() - 200).named("rolling").in(root);
}

void MenuFragment::endRolling() {
    // Clearing the pointer as it is used makes a second call harmless, and a menu that never
    // entered has no ticker to ask.
    if (ticker_) std::exchange(ticker_, nullptr)->rememberPosition();
}

}  // namespace qm
