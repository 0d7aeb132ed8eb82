// The device-wide "runtime" entry: the server clock and who is logged in.

#include "data/Client.h"
#include "data/cache/Cache.h"
#include "engine/core/Clock.h"

namespace qm {
namespace {

constexpr const char* kRuntime = "runtime";
// Server time minus local time, in seconds.
constexpr const char* kClockDifference = "server_client_time_diff";

// Far beyond any real date, and small enough for sums and differences of times not to overflow.
constexpr int64_t kTimeLimit = int64_t{1} << 40;

// Both limits are themselves excluded.
bool isPlausible(int64_t seconds) {
    return seconds > -kTimeLimit && seconds < kTimeLimit;
}

}  // namespace

int64_t Client::localTime() {
    return Clock::seconds();
}

// If the service said 1030 when the device said 1000, the stored difference is 30, and a local
// time of 1100 gives 1130.
int64_t Client::serverTime() {
    return localTime() + getRuntime(kClockDifference).asInt64();
}

// An implausible time is ignored and the earlier difference stays in use.
void Client::setServerTime(int64_t seconds) {
    if (!isPlausible(seconds)) return;
    const int64_t difference = seconds - localTime();
    // setRuntime saves the whole entry, so an unchanged difference is not written again.
    if (difference != getRuntime(kClockDifference).asInt64()) setRuntime(kClockDifference, difference);
}

const Json& Client::getRuntime(const std::string& name) {
    return Cache::getInstance()->get(kRuntime)[name];
}

void Client::setRuntime(const std::string& name, Json value) {
    Cache::getInstance()->get(kRuntime).at(name) = std::move(value);
    Cache::getInstance()->save(kRuntime);
}

int Client::currentUserId() {
    return getRuntime("current_user_id").asInt();
}

std::string Client::currentUserType() {
    return getRuntime("current_user_type").asString();
}

// An existing entry is left alone, so a saved login and clock difference carry over. The defaults
// mean nobody logged in and no difference.
void Client::createRuntime() {
    auto* cache = Cache::getInstance();
    if (!cache->get(kRuntime).isNull()) return;
    cache->setAndSave(kRuntime, {{kClockDifference, 0}, {"current_user_id", 0}, {"current_user_type", ""}});
}

void Client::setCurrentUser(int id, const std::string& type) {
    // Changed without saving, as setRuntime on the next line saves the entry with both members. In
    // the other order the new id would miss that save.
    Cache::getInstance()->get(kRuntime).at("current_user_id") = id;
    setRuntime("current_user_type", type);
}

}  // namespace qm
