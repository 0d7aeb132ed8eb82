#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "demo/service/Fault.h"
#include "demo/service/Request.h"

namespace qm::demo {

class Backend;
class HttpServer;

// The account that every fresh service has.
inline constexpr int kDemoUserId = 1001;
inline constexpr const char* kDemoPhone = "13800138000";
inline constexpr const char* kDemoPassword = "12345678";
// A number with three accounts, and the same password.
inline constexpr const char* kFamilyPhone = "13900139000";
// The "gs_anony" and "gs_pass" with which an older version of the app can move its account.
inline constexpr const char* kOldAccount = "old-pupil";
inline constexpr const char* kOldPassword = "old-pass";

struct ServiceOptions {
    // Holds the state and the port of the last run. Created when missing.
    std::string stateDirectory;
    std::string contentDirectory;  // demo/content
    std::string filesDirectory;    // served below /files/
    std::string signingKey;        // the app's
    // The app's packaged settings, which the configuration builds on. When empty, those of the
    // source tree that holds the content.
    std::string settingsFile = {};
    // Whole seconds; the system clock when empty. Called on the service's threads.
    std::function<int64_t()> clock = {};
    // Stands in for the text message that carries a code. Called on the service's threads;
    // it must not call the service.
    std::function<void(const std::string& phone, const std::string& code)> smsNotifier = {};
    // Stands in for the phone that scans a QR code: opening the link pays the order. Likewise.
    std::function<void(const std::string& url)> payLinkNotifier = {};
};

// The service that the app talks to in scripts/run and in the tests: real HTTP on loopback, served
// from threads of its own. Everything here may be called while requests are being served.
class DemoService {
public:
    explicit DemoService(ServiceOptions options);
    ~DemoService();

    // Listens on the port of the last run if that is free, else on any. False when it cannot.
    bool start();
    void stop();
    bool restart();
    bool isRunning() const;

    // Known from the first start() on, also while stopped.
    int port() const;
    std::string origin() const;    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;   // origin + "/cr/service"
    std::string filesUrl() const;  // origin + "/files"

    // Serves `bytes` as filesUrl() + "/" + name, which it returns.
    std::string addFile(const std::string& name, std::string bytes);

    // What the payment provider tells the service once an order is paid; given that order's pay data.
    void reportPayment(const Json& payData);

    // Misbehaviour. Clearing also releases the requests that a fault holds back.
    void addFault(Fault fault);
    void clearFaults();
    // How often clearFaults has been called.
    int releases() const;
    // Invalidates every token, so that the next request is answered with "errcode" 400.
    void expireLogins();
    // Lets `rewrite` change each JSON reply before it is sent; an empty one ends that. It runs on
    // the service's threads and must not call the service.
    void rewriteReplies(std::function<void(const Request&, Json& reply)> rewrite);

    // The learning records accepted so far, each once, oldest first; of every type for "".
    std::vector<Json> records(const std::string& type = {}) const;
    // The requests of this run whose path contains `path`, oldest first.
    std::vector<Request> requests(const std::string& path = {}) const;
    // Those to act.php and get_data.php; of every type for "".
    std::vector<Request> actions(const std::string& type = {}) const;
    std::vector<Request> reads(const std::string& type = {}) const;
    // The entries uploaded to a usage log in this run: "events", "trace" or "pages".
    std::vector<Json> logs(const std::string& name) const;
    // One line for each request that no handler knew, missing files included.
    std::vector<std::string> unknownRequests() const;
    // One line for each signature or checksum that was wrong.
    std::vector<std::string> badSignatures() const;
    // The last code sent to that phone; empty when none was.
    std::string smsCode(const std::string& phone) const;

    // A user's state is {"profile": {...}} and whatever the subjects keep beside it.
    Json user(int userId = kDemoUserId) const;
    void editUser(const std::function<void(Json& user)>& edit, int userId = kDemoUserId);
    // The state that all users share.
    void editWorld(const std::function<void(Json& world)>& edit);
    // Changes what handlers see of a content file, for this run.
    void editContent(const std::string& name, const std::function<void(Json& content)>& edit);

private:
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<HttpServer> server_;
};

}  // namespace qm::demo
