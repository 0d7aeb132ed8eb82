// What the service announces (notices, reminders, news), and the answers to what those lead to.

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

constexpr const char* kContent = "notices/notices";
// Design units a second: a line takes some twenty seconds to pass, time enough to find it and tap it.
constexpr int kNewsSpeed = 120;
// The news waits this long after a visit's announcement, which opens over the screen that shows it, so that it is
// still passing when a pupil has looked at the announcement and closed it.
constexpr int kNewsDelayAfterAnnouncement = 10;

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
    const Json& announcement = call.content(kContent)[name];
    visits.at("announced_at") = announcement.isNull() ? 0 : call.now();
    if (!announcement.isNull()) call.data().at(name) = announcement;
}

void sendNews(Call& call) {
    Json news = call.content(kContent)["news"];
    if (const std::int64_t announced = call.state("starts")["announced_at"].asInt64(); announced > 0) {
        for (Json& item : news.elements()) item.at("begin_time") = announced + kNewsDelayAfterAnnouncement;
    }
    call.answer({{"news", std::move(news)}, {"speed", kNewsSpeed}, {"next_request_time", call.now() + 600}});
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
