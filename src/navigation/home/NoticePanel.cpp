/*
 * Turns messages from VMessage into panels and fills them from the notice in the intent: a
 * slideshow, a picture, a web page or a reminder box. Taps on pictures and reminders meet in
 * adClick, which finds the item by its id, reports the click and acts on its target. Jumps within
 * the app are not performed here: the panel closes with the target as its result, a notice below
 * passes it further down, and HomeScene carries it out.
 */
#include "navigation/home/NoticePanel.h"

#include "data/files/FileServer.h"
#include "navigation/home/OutsideTargets.h"
#include "platform/PlatformUtils.h"
#include "platform/WebView.h"
#include "services/logs/TraceLog.h"
#include "services/screen/ScreenKit.h"
#include "services/update/NewVersionPanel.h"

namespace qm {
namespace {

constexpr Size kContentSize{1635, 810};
constexpr float kSecondsPerSlide = 4;

// An item without a name is reported under its id, so id 17 gives the name "17".
void trackAd(const char* event, const Json& item) {
    const int id = item["id"].asInt();
    trackEvent(event, {{"ad_id", id}, {"ad_name", item["ad_name"].asString(std::to_string(id))}});
}

// Stricter than mayJumpInside: a grade is required too, and the binding rule hangs on a different
// setting.
bool mayJump() {
    const Json& profile = Player::me()->getProfile();
    const bool mustBindPhone = Settings::getInstance()->isTrue("phbind_noescape") && profile["from_id"] != "vanto";
    return Client::currentUserId() > 0 && !mustBindPhone && profile["grade_id"].asInt() != 0;
}

void openOnMessage(const char* message, const void* owner, Json intent) {
    // The lambda owns its copy of the intent and replaces just "data" for each message, so
    // "scene_type" stays as the listener set it. It is mutable for that reason.
    const auto open = [intent](const Json& payload) mutable {
        intent.at("data") = payload;
        openPanel<NoticePanel>(intent);
        return true;
    };
    VMessage::getInstance()->addListener(message, open, owner);
}

}  // namespace

void NoticePanel::listenForNotices(const void* owner) {
    openOnMessage("notice", owner, {});
}

void NoticePanel::listenForReminders(const void* owner) {
    openOnMessage("remind", owner, {{"scene_type", "remind"}});
}

void listenForUpdateOffers(const void* owner) {
    const auto open = [](const Json& offer) {
        // False leaves the offer unhandled, so that it can wait for Wi-Fi.
        if (offer["wifi_only"].isTrue() && !PlatformUtils::isOnWifi()) return false;
        openPanel<NewVersionPanel>({{"data", offer}});
        return true;
    };
    VMessage::getInstance()->addListener("app_package", open, owner);
}

void NoticePanel::willEnter() {
    if (isReminder()) return remindWillEnter();
    if (intent["scene_type"].asString("default") == "default") {
        // A jump asked for in a notice above this one passes down to the scene.
        if (hasPopData("navi_to")) return requestJump(popData["navi_target"], popData["navi_data"]);
        // A reminder may thus open on top of this notice. If it closes with a jump, the line above
        // finds that jump when this panel is entered again.
        listenForReminders(this);
    }
    traceStep(format("ad.%d", notice()["id"].asInt()));

    auto* frame = addFrame();
    const Vec2 middle{kMiddleX, middleY() - 50};
    // The first match wins: a notice with both "slideshow" and "image" shows the slides alone. One
    // with nothing to show closes at once.
    if (notice().has("slideshow")) {
        addSlideshow(frame);
    } else if (notice().has("image")) {
        addPicture(frame, notice(), middle);
    } else if (notice().has("href")) {
        put(WebView::create(notice()["href"].asString(), kContentSize)).at(middle).named("web").in(frame);
    } else {
        finish();
    }
}

void NoticePanel::willExit() {
    TraceLog::getInstance()->flush();
}

Node* NoticePanel::addFrame() {
    const auto frame = TitleBox::create(true, false, false);
    addDialog(this, frame);
    // Starts just out of sight, its lower edge on the top of the screen. It then drops to 120
    // below the middle and springs back to the centre.
    frame->setPosition(kMiddleX, screenHeight() + frame->height() / 2);
    frame->runAction(
        sequence(moveTo(0.3f, {kMiddleX, middleY() - 120}), ease(Ease::ElasticOut, moveTo(0.9f, screenCenter()))));
    return frame;
}

void NoticePanel::addPicture(Node* parent, const Json& item, Vec2 position) {
    putRemoteImage(item["image"].asString(), kContentSize).at(position).in(parent);
    if (!item.has("target")) return;
    // The tap area keeps the id rather than the item; adClick looks the item up again in the
    // notice. Pictures without a target get no tap area.
    const int id = item["id"].asInt();
    putHitArea(kContentSize, [this, id] { adClick(id); }).at(position).named(format("ad_%d", id)).in(parent);
}

void NoticePanel::addSlideshow(Node* frame) {
    const auto slides = notice()["slideshow"].elements();
    for (const Json& slide : slides) {
        // Fetches all the pictures up front, so that later pages need not start loading when they
        // are turned to.
        if (slide.has("image")) FileServer::getInstance()->download(slide["image"].asString(), {}, this);
    }

    auto* pager = put(VPageLayout::create()).sized(kContentSize).at(143, middleY() - 452).named("slides").in(frame);
    pager->setPages(static_cast<int>(slides.size()));
    // Pages count from 1 and the slides from 0, so page 1 shows element 0.
    pager->pageLoadCallback = [this](Node* pageNode, int page) {
        addPicture(pageNode, notice()["slideshow"][page - 1], pageNode->center());
    };
    // A single slide has no page changes to report it, so its showing is counted here. With
    // several, showSlide does the counting.
    if (slides.size() == 1) trackAd("ad_show", slides.front());
    if (slides.size() > 1) {
        auto* dots = put(VDotPageNo::create()).at(kMiddleX, middleY() - 400).in(frame);
        dots->setImage("home_notice_dot_normal.png", "home_notice_dot_selected.png");
        dots->setSep(30);
        pager->pageChangedCallback = [this, pager, dots](int page, int count, int) {
            showSlide(pager, dots, page, count);
        };
    }
    // Comes last, so that the callbacks are in place when the first page is reached.
    pager->scrollTo(1, false);
}

void NoticePanel::showSlide(VPageLayout* pager, VDotPageNo* dots, int page, int count) {
    const Json& slide = notice()["slideshow"][page - 1];
    // The key marks a slide as reported, so one that comes round again is not counted twice during
    // this panel's life.
    const std::string shownKey = format("ad_show_loged_%d", slide["id"].asInt());
    if (!instanceData.has(shownKey)) {
        setInstanceData(shownKey, 1);
        trackAd("ad_show", slide);
    }
    dots->setPage(page, count);
    // Each page change restarts the timer, which gives a page reached by hand its full four
    // seconds as well. The next page is page % count + 1: of three slides, 1 leads to 2, 2 to 3,
    // and 3 back to 1, still moving forward.
    root->unschedule("slide_schedle");
    root->schedule("slide_schedle", kSecondsPerSlide, [pager, page, count] {
        pager->scrollTo(page % count + 1, true, VPageLayout::ScrollDirection::FORWARD);
    });
}

void NoticePanel::remindWillEnter() {
    // Coming back from under another panel is the same showing.
    if (!isReturning() && !countShowing()) return finish();

    setBackground(kDimmed);
    putSprite("home_remind_box.png").at(kMiddleX, middleY() + 23).in(root);
    putCloseButton(this).at(1605, middleY() + 339).in(root);
    trackAd("ad_show", notice());
    addReminderText();

    const auto click = [this] { adClick(notice()["id"].asInt()); };
    if (notice().has("target")) putHitArea({1310, 727}, click).at(kMiddleX, middleY() - 355).in(root);
    if (notice().has("button"))
        putTextButton(notice()["button"]["name"].asString(), "bm", click).at(kMiddleX, middleY() - 378).in(root);
}

// With a limit of 3, stored counts of 0, 1 and 2 let the box open and become 1, 2 and 3; at 3 it
// is refused. A negative stored count is taken as 0. Since "time_key" is part of the key, a new
// value starts a new count, and a reminder without a limit is not counted at all.
bool NoticePanel::countShowing() {
    if (!notice().has("time_limit")) return true;
    const std::string key = format("local.remind.%d.%s", notice()["id"].asInt(), notice()["time_key"].asString());
    const int shown = Player::me()->getProcess(key);
    if (shown >= notice()["time_limit"].asInt()) return false;
    Player::me()->setProcess(key, std::max(shown, 0) + 1);
    return true;
}

void NoticePanel::addReminderText() {
    const auto column = VLinearLayout::create();
    const std::string title = notice()["title"].asString();
    column->addChild(nullptr, 30);
    if (title.empty()) {
        column->addChild(nullptr, 35);
    } else {
        column->addChild(putLabel(UTF8Utils::ellipsis(title, 24), 42).node());
    }
    // Text that cannot be parsed is left out, and the box opens with the rest.
    if (const auto text = VHtml::create(notice()["html"].asString(), 1050); !text->hasError())
        column->addChild(text, 35);

    constexpr Size kView{1400, 680};
    // A column of 670 gets no margin, as 670 + 10 is not above 680; one of 671 scrolls with 50 to
    // spare at its end.
    const float bottomMargin = column->height() + 10 > kView.height ? 50 : 0;
    putScrollColumn(column, kView, 0, bottomMargin).at(260, middleY() - 373).in(root);
}

// Gives the null Json when no item has the id, which adClick ignores for want of a target. If
// slides share an id, the last one counts. A reminder is matched by the notice's own id even when
// the button's entry is the one returned, as happens when only the button has a target.
const Json& NoticePanel::clickedItem(int id) const {
    if (!isReminder() && notice().has("slideshow")) {
        const Json* last = &Json::null();
        for (const Json& slide : notice()["slideshow"].elements()) {
            if (slide["id"].asInt() == id) last = &slide;
        }
        return *last;
    }
    if (notice()["id"].asInt() != id) return Json::null();
    const bool onlyButtonLeads = isReminder() && notice()["target"].isNull() && notice().has("button");
    return onlyButtonLeads ? notice()["button"] : notice();
}

void NoticePanel::adClick(int id) {
    const Json& item = clickedItem(id);
    if (!item.has("target")) return;
    trackAd("ad_click", item);

    const std::string target = item["target"].asString();
    const Json& data = item["target_data"];
    const auto traceClick = [&] { traceStep(format("ad-clk.%d", item["id"].asInt())); };
    const bool opensPanel = target == "open_mall" || target == "open_clan";
    if (target == "close") {
        finish();
    } else if (opensPanel || target == "open_category" || target == "open_stage" || target == "open_product") {
        // The click is traced even if the jump is then refused, in which case the panel stays
        // open.
        traceClick();
        if (!mayJump()) return;
        if (opensPanel) AudioManager::getInstance()->playEffect("click.mp3");
        requestJump(target, data);
    } else if (target == "open_review" || target == "open_appstore") {
        // Opening the store, like the outside targets below, leaves this panel where it is.
        openAppStore(target == "open_review", "ad", this);
    } else if (openOutsideTarget(target, data)) {
        // openOutsideTarget both tests and acts, so a target it does not perform leaves no trace
        // here.
        traceClick();
    }
}

void NoticePanel::requestJump(const Json& target, const Json& targetData) {
    finishWithData({{"navi_to", 1}, {"navi_target", target}, {"navi_data", targetData}});
}

}  // namespace qm
