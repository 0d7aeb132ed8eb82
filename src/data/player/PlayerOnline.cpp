// Counting how long the app is open each day.

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/Player.h"
#include "engine/scene/Scheduler.h"
#include "platform/Settings.h"

namespace qm {

namespace {

// Counts the seconds of the current day in one cached record and starts a new record when the
// calendar day changes. onlineStart sets onlineDay_ and two tickers: one adds seconds and saves
// now and then, the other calls onlineResume to notice a new day. onlineResume closes the old day
// before it starts the next.
constexpr const char* kOnlineKey = "local.online.life";
constexpr int kMostUnsavedSeconds = 30;
constexpr int kDefaultPostInterval = 90;
constexpr Timing kStartReportRetry{.interval = 1000, .times = 2, .delay = 3000};

// onlineSave tests only whether the flag is odd, so a new value's parity matters.
enum SaveFlag { kRoutine = 0, kDayEnded = 1, kPaused = 3 };

int postInterval() {
    const int interval = Settings::getInstance()->get("online_post_interval").asInt();
    return interval != 0 ? interval : kDefaultPostInterval;
}

}  // namespace

void Player::onlineStart() {
    const int64_t now = Client::serverTime();
    onlineDay_ = calendarDay(now);
    // A second start on the same day goes on with the existing record and posts nothing.
    if (getData(kOnlineKey)["today"] != onlineDay_) {
        cacheGroup_.setAndSave(kOnlineKey, {{"today", onlineDay_},
                                            {"duration", 0},
                                            {"saved_duration", 0},
                                            {"posted_duration", 0},
                                            {"begin_time", now}});
        onlinePost("start");
    }
    auto* scheduler = Scheduler::getInstance();
    scheduler->schedule(this, "online_ticker", {.interval = 1}, [this] { countOnlineSecond(); });
    scheduler->schedule(this, "online_ticker_60", {.interval = 60}, [this] { onlineResume(); });
}

void Player::countOnlineSecond() {
    Json& record = editData(kOnlineKey);
    const int duration = addTo(record, "duration", 1);
    // From a saved 0, the count reaches 31 before it is saved.
    if (duration > record["saved_duration"].asInt64() + kMostUnsavedSeconds) onlineSave(kRoutine);
}

int Player::onlineGetTime() {
    // Checks the day first, so a call just after midnight doesn't return yesterday's count.
    onlineResume();
    return getData(kOnlineKey)["duration"].asInt();
}

void Player::onlinePause() {
    onlineSave(kPaused);
}

void Player::onlineResume() {
    if (calendarDay(Client::serverTime()) == onlineDay_) return;
    // Has to come before onlineStart, which overwrites the record. An onlineDay_ of 0 means
    // counting hasn't started, so there is no day to close.
    if (onlineDay_ != 0) onlineSave(kDayEnded);
    onlineStart();
}

void Player::onlineSave(int flag) {
    Json& record = editData(kOnlineKey);
    if (record.isNull()) return;
    const int duration = record["duration"].asInt();
    record.SetMember("saved_duration", duration);
    // With routine saves at 31, 62 and 93 and an interval of 90, posted_duration moves first at
    // 93. An odd flag moves it at once.
    if (flag % 2 != 0 || duration >= record["posted_duration"].asInt64() + postInterval()) {
        record.SetMember("posted_duration", duration);
    }
    cacheGroup_.save(kOnlineKey);
}

void Player::onlinePost(const std::string& tag) {
    // The tag is captured by value because the reply may come after the caller's string is gone.
    const auto retryFailedStart = [this, tag](bool ok, const std::string&, const Json&) {
        if (ok || tag != "start") return;
        Scheduler::getInstance()->schedule(this, "delay_post", kStartReportRetry, [this] { onlinePost("start"); });
    };
    act({{"type", "online_log"}, {"tag", tag}}, retryFailedStart, this);
}

}  // namespace qm
