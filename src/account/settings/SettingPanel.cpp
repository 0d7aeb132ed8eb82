/*
 * Lays out the account page and runs its actions: changing the grade section, signing in or out,
 * changing the password and clearing the cache. Logging out takes several steps: a network check,
 * a question if downloaded packs would be lost, the sending of waiting records, and only then the
 * logout. The question is a panel of its own, so its answer arrives through popData when this page
 * is entered again.
 */
#include "account/settings/SettingPanel.h"

#include "account/login/PhoneLoginPanel.h"
#include "account/settings/Confirmations.h"
#include "account/settings/DebugInfoPanel.h"
#include "account/settings/ProfileStrip.h"
#include "platform/PlatformUtils.h"
#include "routes/Routes.h"
#include "services/OpenUtils.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VLabelButton.h"

namespace qm {
namespace {

constexpr Color kSmallPrint{193, 192, 192, 255};
constexpr int kTapsForDiagnostics = 5;

Node* addBox(Node* frame, float x) {
    return putNineSlice("st_box_s9.png", 630, 510).at(x, middleY() - 108).in(frame);
}

const char* logoutStem(const std::string& loginType) {
    // Each login type has its own button picture; a type other than "qq" and "phone" gets the
    // plain one.
    if (loginType == "qq") return "st_logout_qq";
    return loginType == "phone" ? "st_logout_vanto" : "st_logout";
}

void openSignIn() {
    openPanel<PhoneLoginPanel>({{"pageType", static_cast<int>(PhoneLoginPanel::PAGE_LOGIN)}, {"backType", "reload"}});
}

void openPasswordChange() {
    // Unlike openSignIn, this passes START_REPLACE.
    openPanel<PhoneLoginPanel>({{"pageType", static_cast<int>(PhoneLoginPanel::PAGE_CHANGE_PASSWORD)}}, START_REPLACE);
}

void contactSupport() {
    OpenUtils::getInstance()->subscribe("common_contact_wx", {{"uid", Player::me()->getProfile()["id"].asInt()}});
}

void endLogin() {
    // An anonymous user has no login to end and is taken to a new home scene instead.
    if (Client::currentUserType() == "anony") return VDirector::getInstance()->replaceAndPopTo(routes::homeScene(), 0);
    Client::getInstance()->logout();
}

}  // namespace

void SettingPanel::willLoad() {
    // Coming back from a panel opened here doesn't count as another visit.
    if (!isReturning()) trackEvent("settings");
    addDependSheet("set");
}

void SettingPanel::willEnter() {
    name = "setting";
    logPageView("/Quillmoor/settings.shtml");

    root->addChild(VPopupLayer::create({0, 0, 0, 204}));
    auto* frame = put(SmallTitleBox::create(false, true, true)).named("box").in(root);
    frame->closeCallback = [this] { finish(); };
    addTitle(frame);
    put(makeRef<ProfileStrip>()).at(993, middleY() + 222).z(1).in(frame);
    addGradeBox(frame);
    addAccountBox(frame);
    listenForShares();

    // Set when ConfirmLogoutPanel was agreed to. The key is removed before acting, or a later
    // return to this page would log out again. This comes last, when the page is already built
    // beneath the overlay.
    if (popData["logout_confirm"].asInt() > 0) {
        popData.RemoveMember("logout_confirm");
        doLogout();
    }
}

// The title's tag counts the taps.
void SettingPanel::addTitle(Node* frame) {
    auto* title = putSprite("st_title.png").at(kMiddleX, middleY() + 360).z(5).tagged(0).named("title").in(frame);
    onTap(title, [title] {
        // The count runs 1, 2, 3, 4 and wraps to 0 on the fifth tap, which opens the diagnostics.
        title->setTag((title->tag() + 1) % kTapsForDiagnostics);
        if (title->tag() == 0) return openPanel<DebugInfoPanel>();
        // Sets the count back to 0 after half a second, so that slow, stray taps don't add up to
        // five.
        title->scheduleOnce("five_click", 0.5f, [title] { title->setTag(0); });
    });
}

void SettingPanel::addGradeBox(Node* frame) {
    auto* box = addBox(frame, 660);
    putLabel("年级", 36).at(115, 415).in(box);
    // The rows go down in steps of 130: section 10 at 415, 20 at 285 and 30 at 155. The current
    // section is a plain picture, not a button, so it can't be chosen again.
    float y = 415;
    for (const int section : {10, 20, 30}) {
        if (section == Player::me()->getGradeId()) {
            putSprite(format("st_%d_selected.png", section)).at(315, y).named("current_grade").tagged(section).in(box);
        } else {
            const std::string face = format("st_%d_normal.png", section);
            putButton(face, face, "", [this, section] { switchGrade(section); })
                .at(315, y)
                .named(format("grade_%d", section))
                .in(box);
        }
        y -= 130;
    }
    putBoldLabel(Settings::getInstance()->get("contact").asString(), 24, kSmallPrint).at(315, 60).in(box);
}

void SettingPanel::addAccountBox(Node* frame) {
    auto* box = addBox(frame, 1274);
    putButton("st_contact", contactSupport).at(315, 420).named("contact").in(box);
    putButton("st_resetpwd", openPasswordChange).at(315, 285).named("change_password").in(box);
    // The third place in the box holds either the way in or the way out, depending on whether the
    // user is anonymous.
    if (const std::string type = Client::currentUserType(); type == "anony") {
        putButton("st_back", openSignIn).at(315, 150).named("login").in(box);
    } else {
        putButton(logoutStem(type), [this] { askToLogOut(); }).at(315, 150).named("logout").in(box);
    }

    const auto clear = VLabelButton::create(putLabel("清除缓存 >>", 32).node());
    clear->clickCallback = [] { openPanel<ConfirmClearPanel>(); };
    put(clear).sized(200, 80).at(315, 60).named("clear_cache").in(box);
    putBoldLabel("版本号:" + PlatformUtils::getVersion(), 24, kSmallPrint).anchored(1, 0.5f).at(595, 60).in(box);
}

void SettingPanel::listenForShares() {
    const auto onResult = [](const Json& result) {
        // Results under another tag are left alone and answered with false.
        if (result["tag"] != "friend") return false;
        const std::string reason = result["extra"].asString();
        if (result["errCode"].asInt() == 0) {
            toastSuccess("分享成功！");
        } else {
            // The reason that came with the result is preferred; the general text stands in when
            // it's empty.
            toastError(reason.empty() ? "分享失败，请重试" : reason);
        }
        return true;
    };
    VMessage::getInstance()->addListener("share_callback", onResult, this);
}

void SettingPanel::switchGrade(int section) {
    trackEvent("setting_set_grade", {{"grade_id", section}});
    // The page closes and navigation starts over only in the request's callback, so the new scene
    // is built after the section has been changed.
    actBehindOverlay(this, {{"type", "set_grade"}, {"grade_id", section}}, [this](const Json&) {
        finish();
        VDirector::getInstance()->replaceAndPopTo(routes::navigationScene(), 0);
    });
}

void SettingPanel::askToLogOut() {
    // Logging out has to send the waiting records first, which can't work offline.
    if (PlatformUtils::isOffline()) return toastError("网络未连接，请检查后重试");
    // The question warns about losing downloaded content, so it's skipped when no package has been
    // downloaded.
    Player::me()->hasDownloadedPackage() ? openPanel<ConfirmLogoutPanel>() : doLogout();
}

void SettingPanel::doLogout() {
    // The open round is queued before the sync starts, so that it goes out with the other waiting
    // records.
    Player::me()->queueOpenRound();
    // A frame later, since the logout destroys the player that is calling back.
    syncBehindOverlay(this, "logout", [this] { root->scheduleOnce("logout", 0, endLogin); });
}

}  // namespace qm
