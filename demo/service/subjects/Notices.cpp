// What the service announces (notices, reminders, news), and the answers to what those lead to.

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

constexpr const char* kContent = "notices/notices";

// What a pupil gets on each visit of a day, starting with the second, so that nothing stands between a newcomer and
// the app.
const char* announcementFor(int visit) {
    switch (visit) {
        case 2: return "notice";
        case 3: return "remind_v2";
        case 4: return "app_package";
        default: return "";
    }
}

void announce(Call& call) {
    if (call.intParam("load_notice") == 0 || call.userId() == 0) return;
    Json& visits = call.state("starts");
    if (visits["day"] != call.today()) visits = {{"day", call.today()}};
    addTo(visits, "count", 1);

    const char* name = announcementFor(visits["count"].asInt());
    if (const Json& announcement = call.content(kContent)[name]; !announcement.isNull())
        call.data().at(name) = announcement;
}

void sendNews(Call& call) {
    call.answer({{"news", call.content(kContent)["news"]}, {"speed", 220}, {"next_request_time", call.now() + 600}});
}

void subscribe(Call& call) {
    if (call.param("open_id").empty()) call.refuse("微信授权失败，请重试");
    call.state("weixin").at(call.param("subscribe_type")) = call.param("open_id");
    if (call.param("subscribe_type") == "bind_wx") call.include("pocket");
    call.result() = {{"notice_image", "{base}/files/notices/subscribed.png"}};
}

}  // namespace

void addNotices(Subjects& subjects) {
    subjects.onConfig(announce);
    subjects.read("rolling", sendNews);
    subjects.action("wx_subscribe", subscribe);
    subjects.action("review_click", [](Call& call) { call.state("reviewed") = true; });
}

}  // namespace qm::demo
