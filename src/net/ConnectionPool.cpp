#include "net/ConnectionPool.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "engine/core/Budgets.h"
#include "net/Origin.h"

namespace qm {

ConnectionPool::Handle::~Handle() {
    if (!curl_) return;
    if (pool_) {
        pool_->giveBack(curl_, std::move(origin_));
    } else {
        curl_easy_cleanup(curl_);
    }
}

ConnectionPool::ConnectionPool() : share_(curl_share_init()) {
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    // Connections are not shared this way: the library does not let threads that run at once share them.
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

// Every handle is back by now: each transfer holds the pool while it runs.
ConnectionPool::~ConnectionPool() {
    for (const Idle& idle : idle_) curl_easy_cleanup(idle.curl);
    curl_share_cleanup(share_);
}

ConnectionPool::Handle ConnectionPool::take(const std::string& url, bool withCookies) {
    std::string origin = originOf(url).text();
    if (withCookies) return {nullptr, make(), {}};
    const std::lock_guard lock(mutex_);
    if (idle_.empty()) return {this, make(), std::move(origin)};
    // Else the one idle the longest, whose connection is then the one least likely to be of use.
    const auto same = std::ranges::find(idle_ | std::views::reverse, origin, &Idle::origin);
    const auto taken = same != idle_.rend() ? std::prev(same.base()) : idle_.begin();
    CURL* curl = taken->curl;
    idle_.erase(taken);
    return {this, curl, std::move(origin)};
}

ConnectionPool::Handle ConnectionPool::single() {
    return {nullptr, curl_easy_init(), {}};
}

CURL* ConnectionPool::make() const {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_SHARE, share_);
    return curl;
}

void ConnectionPool::giveBack(CURL* curl, std::string origin) {
    // Cleared now, so that no option points at what the transfer owned. The connection, the share and the
    // handle's own caches stay.
    curl_easy_reset(curl);
    const std::lock_guard lock(mutex_);
    if (idle_.size() >= budget::kKeptConnections) {
        curl_easy_cleanup(idle_.front().curl);
        idle_.erase(idle_.begin());
    }
    idle_.push_back({curl, std::move(origin)});
}

void ConnectionPool::lock(CURL*, curl_lock_data data, curl_lock_access, void* pool) {
    static_cast<ConnectionPool*>(pool)->sharedData_[data].lock();
}

void ConnectionPool::unlock(CURL*, curl_lock_data data, void* pool) {
    static_cast<ConnectionPool*>(pool)->sharedData_[data].unlock();
}

}  // namespace qm
