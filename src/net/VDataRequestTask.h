#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/RequestParamData.h"

namespace qm {

class ConnectionPool;
class VDataRequestTask;

// Runs on the main thread with the finished request.
using TaskCallback = std::function<void(VDataRequestTask*)>;

// One request or download. Its caller may adjust the request members until the next frame and read
// the results once it is delivered. In between they belong to the worker; only the atomics may be
// read.
class VDataRequestTask : public std::enable_shared_from_this<VDataRequestTask> {
public:
    enum class Kind { Get, Post, Download };
    enum class State { Queued = 0, Running = 1, Finished = 2, Delivered = 3 };

    struct Progress {
        int64_t total = 0;
        int64_t received = 0;
    };

    static constexpr std::chrono::milliseconds kStallTimeout = std::chrono::seconds(30);

    static std::shared_ptr<VDataRequestTask> get(const std::string& url, RequestParams params, TaskCallback callback);
    static std::shared_ptr<VDataRequestTask> post(const std::string& url, RequestParams params, TaskCallback callback);
    static std::shared_ptr<VDataRequestTask> download(const std::string& url, const std::string& localPath,
                                                      TaskCallback callback);

    // Where a download to `localPath` gathers its bytes until it is complete.
    static std::string partialPath(const std::string& localPath) { return localPath + ".tmp"; }

    void setCookie(const std::string& name, const std::string& value) { requestCookies[name] = value; }

    // Empty unless the reply set it and `captureCookies` was on.
    std::string responseCookie(const std::string& name) const;

    // Such a request follows redirects only within its own scheme, host and port, or to https on its own host, and
    // fails at any other.
    bool keepsToItsOrigin() const { return keepsToOrigin || captureCookies || requestCookies.contains("gs_token"); }

    // Runs the transfer on a detached thread, which shares ownership of the task.
    void start();

    // Both numbers include the bytes that a resumed download already had. The total is 0 until the
    // reply tells it.
    Progress getProgress() const;

    // The body as JSON; null when the transfer failed or the body is something else.
    Json reply() const { return ok ? Json::parse(body) : Json(); }

    // The request.
    Kind kind = Kind::Get;
    std::string url;        // as requested, after parseProxy
    std::string sourceUrl;  // as the caller gave it
    std::string localPath;
    RequestParams params;
    std::string userAgent;
    std::map<std::string, std::string> requestCookies;
    bool captureCookies = false;
    // Set by the queue for every form, every request to the service's origin and every one with the login token,
    // as any of them may carry a password, a code or the token.
    bool keepsToOrigin = false;
    int connectTimeout = 10;  // seconds
    int totalTimeout = 30;    // seconds; 0 is none
    // A download fails when nothing arrives for this long, and may then be resumed; 0 is never.
    std::chrono::milliseconds stallTimeout = kStallTimeout;
    bool noProgress = true;   // false also lets a running download be cancelled
    bool secureOnly = false;  // a download fails unless its URL and every redirect pass isSecureUrl
    // A download that receives no bytes fails unless the file is known to be empty or the reply's length is 0, and
    // never replaces a file that is not empty.
    bool mayBeEmpty = false;
    std::string trustedCertificates;              // the deployment's, taken when the task is made
    std::string proxy;                            // likewise
    std::shared_ptr<ConnectionPool> connections;  // the queue's; without it a transfer opens its own
    std::vector<TaskCallback> callbacks;

    // The result.
    // No transport error and an HTTP status below 300; for a download, also a refused range whose
    // partial file already held the whole file (status 416).
    bool ok = false;
    long responseCode = 0;  // 0 when no reply arrived
    int curlCode = 0;
    std::string body;
    std::map<std::string, std::string> responseCookies;
    double totalTime = 0;  // seconds, downloads only

    // Shared with the worker.
    std::atomic<State> state{State::Queued};
    std::atomic<bool> cancelled{false};
    std::atomic<int64_t> totalBytes{0};
    std::atomic<int64_t> receivedBytes{0};
    std::atomic<int64_t> resumeOffset{0};
};

using TaskPtr = std::shared_ptr<VDataRequestTask>;

}  // namespace qm
