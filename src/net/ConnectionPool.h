#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qm {

// The transfers' handles, kept between transfers with the connection that each holds open, and the TLS sessions and
// host names that every transfer shares. A worker takes a handle for one transfer and gives it back, so that a screen
// of pictures from one server opens no more connections than transfers run at once, and each of those resumes a TLS
// session that another one negotiated. Any thread.
class ConnectionPool {
public:
    // A handle with no option set; given back when it goes.
    class Handle {
    public:
        Handle(ConnectionPool* pool, CURL* curl, std::string origin)
            : pool_(pool), curl_(curl), origin_(std::move(origin)) {}
        Handle(Handle&& other) noexcept
            : pool_(other.pool_), curl_(std::exchange(other.curl_, nullptr)), origin_(std::move(other.origin_)) {}
        Handle& operator=(Handle&&) = delete;
        ~Handle();

        CURL* get() const { return curl_; }

    private:
        ConnectionPool* pool_;  // null for a handle of its own
        CURL* curl_;
        std::string origin_;
    };

    ConnectionPool();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // One that last spoke to the origin of `url` when there is one. A handle whose cookie engine is to run is made
    // afresh and never kept, so that no cookie of one transfer goes with another.
    Handle take(const std::string& url, bool withCookies);

    // A handle that no pool keeps, for a transfer without a queue.
    static Handle single();

private:
    struct Idle {
        CURL* curl;
        std::string origin;
    };

    CURL* make() const;
    void giveBack(CURL* curl, std::string origin);
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* pool);
    static void unlock(CURL*, curl_lock_data data, void* pool);

    CURLSH* share_;
    std::mutex sharedData_[CURL_LOCK_DATA_LAST];
    std::mutex mutex_;
    std::vector<Idle> idle_;  // the longest idle first
};

}  // namespace qm
