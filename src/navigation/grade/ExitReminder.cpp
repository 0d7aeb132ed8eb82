/*
 * Answers the "back_exit" message with a dialog drawn by weighted chance from a preloaded list.
 * Counters among the player's process values decide which reminders still take part; showing one
 * and clicking its button raise separate counters. pick both chooses and counts, so it is to be
 * called only when its result will be shown.
 */
#include "navigation/grade/ExitReminder.h"

#include "community/board/BoardPanel.h"
#include "engine/core/Random.h"
#include "exercise/review/MistakePanel.h"
#include "navigation/home/OutsideTargets.h"
#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"
#include "ui/dialogs/TinyTitleBox2.h"

namespace qm {
namespace {

// The extra "c." keeps clicks apart from showings even when both keys are the same: "a" gives
// "local.exit_remind.c.a" here and "local.exit_remind.a" in showCounter.
std::string clickCounter(const Json& reminder) {
    return format("local.exit_remind.c.%s", reminder["ctime_key"].asString());
}

std::string showCounter(const Json& reminder) {
    return format("local.exit_remind.%s", reminder["time_key"].asString());
}

// A reminder without the limit never reaches it. A limit of 3 is reached at a count of 3, so it
// allows three times.
bool hasReached(const std::string& counter, const Json* limit) {
    return limit && Player::me()->getProcess(counter) >= limit->asInt();
}

// A negative stored value counts as 0, so the first increment gives 1.
void increment(const std::string& counter) {
    Player::me()->setProcess(counter, std::max(Player::me()->getProcess(counter), 0) + 1);
}

bool showAReminder(const Json&) {
    auto* sky = VDirector::getInstance()->getWorldSky();
    // Tested before pick, which would otherwise count a showing that never happens.
    if (sky->child("exit_remind")) return false;
    const Json& reminder = ExitReminder::pick(Player::me()->getData("exit_remind")["list"], Random::integer(1, 100));
    if (reminder.isNull()) return false;
    put(makeRef<ExitReminder>(reminder)).named("exit_remind").in(sky);
    return true;
}

}  // namespace

void ExitReminder::listen(const void* owner) {
    Player::me()->preload({{"type", "exit_remind"}, {"device_id", PlatformUtils::getDeviceId()}}, {}, owner, false,
                          "exit_remind");
    VMessage::getInstance()->addListener("back_exit", showAReminder, owner);
}

// Rates are added up until they reach the roll. With rates 30 and 50, rolls 1 to 30 give the first
// reminder, 31 to 80 the second and 81 to 100 none. With the first at its limit, 1 to 50 give the
// second. The result refers into `reminders`; the dialog keeps its own copy.
const Json& ExitReminder::pick(const Json& reminders, int roll) {
    std::int64_t rates = 0;
    for (const Json& reminder : reminders.elements()) {
        if (hasReached(clickCounter(reminder), reminder.find("ctime_limit")) ||
            hasReached(showCounter(reminder), reminder.find("time_limit")))
            continue;
        rates += reminder["rate"].asInt();
        if (rates < roll) continue;
        if (reminder.has("time_limit")) increment(showCounter(reminder));
        return reminder;
    }
    return Json::null();
}

ExitReminder::ExitReminder(Json reminder) : VPopupLayer(kDimmed), reminder_(std::move(reminder)) {
    auto* box = put(TinyTitleBox2::create(false, true, true)).named("box").in(this);
    box->setTitle("", reminder_["title"].asString());
    box->closeCallback = [this] { removeFromParent(); };
    // Has to be set before addPicture and showMessage, which both build into it.
    box_ = box;

    addPicture();
    showMessage(reminder_["html"].asString());
    putTextButton(reminder_["button"].asString(), "bm", [this] { onClick(); })
        .at(kMiddleX, middleY() - 266)
        .named("action")
        .in(box);
}

// "sprite" wins when both are given. With neither, the dialog has no picture.
void ExitReminder::addPicture() {
    const Vec2 place{660, middleY()};
    if (reminder_.has("sprite")) {
        putPicture(reminder_["sprite"].asString()).at(place).in(box_);
    } else if (reminder_.has("image")) {
        putRemoteImage(reminder_["image"].asString()).at(place).in(box_);
    }
}

// Taking away the old text first lets onClick reuse this to replace the message in place.
void ExitReminder::showMessage(const std::string& html) {
    box_->removeChildByName("content");
    putRichText(html, 600).anchored(anchor::kLeft).at(820, middleY() + 20).named("content").in(box_);
}

// The dialog closes after "open_clan", "open_mistake" and "close". It stays open after
// "open_review" and for an unknown or absent target, where the text from "clicked_html" can then
// be read.
void ExitReminder::onClick() {
    if (!reminder_["ctime_key"].view().empty()) increment(clickCounter(reminder_));
    if (!reminder_["clicked_html"].view().empty()) showMessage(reminder_["clicked_html"].asString());

    const Json& target = reminder_["target"];
    if (target == "open_review") return openAppStore(reminder_["target_extra"] != "appstore", "exit_remind", nullptr);
    if (target == "open_clan") {
        openPanel<BoardPanel>();
    } else if (target == "open_mistake") {
        openPanel<MistakePanel>({{"from", "menu"}, {"grade_id", Player::me()->getGradeId()}});
    } else if (target != "close") {
        return;
    }
    removeFromParent();
}

}  // namespace qm
