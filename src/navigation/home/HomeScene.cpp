/*
 * Decides where the user goes on from the start: into NavigationScene, to the choice of a grade
 * section, or to a sign-in or start button. willLoad redirects a signed-in user who has a grade,
 * willEnter builds the screen for the others, and willDiscover takes up the results of panels that
 * close above it. A pending jump is either performed by naviTo or handed to the scene or panel
 * that takes over.
 */
#include "navigation/home/HomeScene.h"

#include "account/login/PhoneBindPanel.h"
#include "account/login/PhoneLoginPanel.h"
#include "engine/io/UserDefaults.h"
#include "navigation/grade/NavHelper.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/home/HomeBackground.h"
#include "navigation/home/NoticePanel.h"
#include "navigation/home/OutsideTargets.h"
#include "navigation/home/PriciplePanel.h"
#include "navigation/home/SelectGradePanel.h"
#include "navigation/home/SetGradeScene.h"
#include "navigation/home/SubscribeResults.h"
#include "navigation/home/TipStrip.h"
#include "platform/PlatformUtils.h"
#include "services/WebSceneUtils.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

bool hasGrade() {
    return Player::me()->getProfile()["grade_id"].asInt() != 0;
}

bool needsGrade() {
    return Client::currentUserId() > 0 && !hasGrade();
}

// Goes by the user type, not the id. A known type without a current id is therefore no visitor:
// willLoad tries to identify that user, and willEnter shows the start button.
bool isVisitor() {
    const std::string type = Client::currentUserType();
    return type.empty() || type == "anony";
}

// The "from" of the phone binding that the account must go through first; empty when there is none.
std::string requiredPhoneBinding() {
    // The order matters. "disabled" must bind whatever the settings say, and "qzone" gets its own
    // form when "phbind_qzone" is on. With that setting off but "phbind_other" on, "qzone" still
    // ends up at "start_bind". "vanto" is the one origin that no setting here sends to a binding.
    auto* settings = Settings::getInstance();
    const Json& origin = Player::me()->getProfile()["from_id"];
    if (origin == "disabled" || (settings->isTrue("phbind_qzone") && origin == "qzone")) return "start_bind_qzone";
    if ((settings->isTrue("phbind_dezo") && origin == "dezo") ||
        (settings->isTrue("phbind_other") && origin != "vanto"))
        return "start_bind";
    return {};
}

template <class T>
Placement<T> poppingIn(Placement<T> placement, ActionPtr afterwards = nullptr) {
    // The pop takes 0.3 + 0.1 + 0.15 = 0.55 s, and `afterwards` starts only then, so a pulse does
    // not fight the pop over the node's scale.
    return placement.scaled(0).running(
        sequence(ease(Ease::BackOut, scaleTo(0.3f, 1)), scaleTo(0.1f, 0.95f), scaleTo(0.15f, 1), afterwards));
}

ActionPtr pulse() {
    return AZoom::create(1.1f, 0.9f);
}

}  // namespace

void HomeScene::willLoad() {
    name = "home";
    trackVisit();
    initGlobalMessage();

    // The navigation replaces this scene, so a pending jump has to travel with it; there it is
    // called "open_target" instead of "target_data".
    if (Client::currentUserId() > 0 && hasGrade()) {
        const auto navigation = NavigationScene::create();
        if (intent.has("target_data")) navigation->setIntent("open_target", intent["target_data"]);
        if (intent.has("reload_tag")) navigation->setIntent("reload_tag", intent["reload_tag"]);
        return openScene(navigation, {}, START_REPLACE);
    }
    addDependSheet("home");
    // Tried on the first load only, for someone whose user type is known but who has no current
    // id.
    if (Client::currentUserId() <= 0 && !isReturning() && !isVisitor()) identifyUser();
}

void HomeScene::trackVisit() {
    const auto* defaults = UserDefaults::getInstance();
    // A signed-in user has logged in at least once, so a stored count of 0 is reported as 1.
    const int logins = std::max(defaults->getInt("stat_login_times"), Client::currentUserId() > 0 ? 1 : 0);
    logPageView("/Quillmoor/home.shtml");
    trackEvent("home", {{"is_login", Client::currentUserType()},
                        {"login_times", logins},
                        {"open_times", defaults->getInt("stat_open_times")},
                        {"channel", PlatformUtils::getChannel()}});
}

void HomeScene::initGlobalMessage() {
    listenForSubscribeResults();
}

void HomeScene::willEnter() {
    root->addChild(HomeBackground::create());
    // Without a grade only the background is built. A jump in the intent is not lost, since
    // chooseGradeSection hands it to the panel.
    if (needsGrade()) return chooseGradeSection();

    isVisitor() ? showLoginButton() : showStartBtn();
    if (Settings::getInstance()->get("show_tip").isTrue()) showTip();
    // The intent outlives the first entry. Without this return the same jump would be performed
    // again each time the user comes back here.
    if (isReturning()) return;

    listenForNotices();
    if (intent.has("target_data")) naviTo(intent["target_data"], "");
}

void HomeScene::showLoginButton() {
    const auto signIn = [] { openPanel<PhoneLoginPanel>({{"pageType", 1}}); };
    poppingIn(putButton("home_ph", signIn), pulse()).at(kMiddleX, middleY() - 200).named("login").in(root);
    onTap(putSprite("home_p_word.png").at(kMiddleX, middleY() - 480).named("priciple").in(root),
          [] { openPanel<PriciplePanel>(); });
}

void HomeScene::showStartBtn() {
    poppingIn(putButton("home_start", [this] { start(); }), pulse())
        .at(kMiddleX, middleY() - 250)
        .named("start")
        .in(root);

    const Json& profile = Player::me()->getProfile();
    const Vec2 avatarPlace{810, middleY() - 245};
    // The three layers share one centre and are added from back to front: backing, picture, frame.
    poppingIn(putSprite("g_avatar_clip.png")).at(avatarPlace).in(root);
    poppingIn(putAvatar(profile["avatar"].asString())).at(avatarPlace).in(root);
    poppingIn(putAvatarFrame(profile["frame"].asString())).at(avatarPlace).in(root);
}

void HomeScene::showTip() {
    put(TipStrip::create()).at(0, screenHeight() - TipStrip::kHeight).named("tip_bg").in(root);
}

void HomeScene::listenForNotices() {
    if (Settings::getInstance()->get("show_notice").isTrue()) {
        NoticePanel::listenForNotices(this);
        NoticePanel::listenForReminders(this);
    }
    if (Settings::getInstance()->get("show_update").isTrue()) listenForUpdateOffers(this);
}

void HomeScene::start() {
    // Once a binding has been escaped, the mark in instanceData lets later taps on start through
    // without asking again.
    const std::string binding = instanceData["escaped_bind"].asInt() > 0 ? "" : requiredPhoneBinding();
    if (!binding.empty()) return openPanel<PhoneBindPanel>({{"from", binding}});
    hasGrade() ? openScene<NavigationScene>() : openScene<SetGradeScene>();
}

void HomeScene::willDiscover(const Json& data) {
    setInstanceData("open_tag", "");
    // Noted before going on, so that start() finds the mark. Escaping the binding then leads the
    // same way as signing in: to the navigation, or to the choice of a section when there is no
    // grade.
    if (data.has("escaped_bind")) setInstanceData("escaped_bind", 1);

    if (data.has("login_type") || data.has("escaped_bind")) {
        goOnAfterSignIn();
    } else if (needsGrade()) {
        // The back key closed the choice, and without a grade there is nothing else to do here.
        chooseGradeSection();
    }
    if (data.has("navi_to")) naviTo(data["navi_data"], data["navi_target"].asString());
}

void HomeScene::goOnAfterSignIn() {
    hasGrade() ? openScene<NavigationScene>({}, START_REPLACE) : openPanel<SelectGradePanel>();
}

// The panel replaces this scene with the navigation once a section is set, so the jump goes along
// in the panel's intent and is passed on from there.
void HomeScene::chooseGradeSection() {
    const auto choice = SelectGradePanel::create();
    if (intent.has("target_data")) choice->setIntent("target_data", intent["target_data"]);
    openPanel(choice);
}

// A web address opens for everyone, which is why it comes before the mayJumpInside check. Below
// that check, chapters and stages go to NavHelper without a look at the grade, while mall, clan
// and product need one. Any other target does nothing.
void HomeScene::naviTo(const Json& targetData, std::string target) {
    if (target.empty()) target = targetData["target"].asString();
    if (target == "open_url") {
        WebSceneUtils::openUrl("", targetData["url"].asString());
        return;
    }
    if (!mayJumpInside()) return;

    if (target == "open_category" || target == "open_stage") {
        NavHelper::openChapter(this, targetData, target == "open_stage", NavigationScene::create());
    } else if ((target == "open_mall" || target == "open_clan" || target == "open_product") && hasGrade()) {
        AudioManager::getInstance()->playEffect("click.mp3");
        openScene<NavigationScene>({{"target", target}, {"target_data", targetData}});
    }
}

}  // namespace qm
