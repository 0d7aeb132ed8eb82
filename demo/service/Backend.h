/*
 * Declares what stands behind the service's replies: the store, the handler tables, the content
 * and a log of what the run has seen. A request enters at handle(); a script runs in attempt(),
 * and envelope() wraps its result. Handlers reach all this through a Call, which holds a reference
 * to the Backend, while DemoService reads and edits the public members directly.
 */
#pragma once

#include <mutex>

#include "demo/service/DemoService.h"
#include "demo/service/HttpServer.h"
#include "demo/service/Store.h"
#include "demo/service/Subjects.h"

namespace qm::demo {

inline constexpr std::string_view kServicePath = "/cr/service";
inline constexpr std::string_view kFilesPath = "/files/";
// State and content hold this instead of the origin, whose port may change between runs.
// serveScript() fills in the origin, and Call::param() turns it back.
inline constexpr std::string_view kOriginPlaceholder = "{base}";

// Routes each request to its handler and wraps the outcome in the envelope. Whoever uses any part
// of it holds `mutex`.
class Backend {
public:
    explicit Backend(ServiceOptions serviceOptions);

    Response handle(const Request& request);

    int64_t now() const;
    std::string origin() const;
    Json& content(const std::string& name);
    std::optional<std::string> findFile(Call& call, const std::string& name);
    [[noreturn]] void refuseSignature(const Request& request, const std::string& what);

    std::mutex mutex;
    // Must stay above `store`, which is built from options.stateDirectory: members are initialised
    // in the order of their declaration.
    const ServiceOptions options;
    Store store;
    Subjects subjects;
    std::map<std::string, std::string> addedFiles;
    std::function<void(const Request&, Json&)> rewriteReply;

    // What this run has seen.
    std::vector<Request> requests;
    std::map<std::string, std::vector<Json>> logs;
    std::vector<std::string> unknownRequests;
    std::vector<std::string> badSignatures;

private:
    void noteUnknown(const Request& request, const std::exception& error);
    Response route(const Request& request);
    Response serveFile(const Request& request, const std::string& name);
    Response takeLog(const std::string& name, const std::string& batch);
    Response serveScript(const Request& request, const std::string& script);
    Json envelope(Call& call, const std::optional<Refusal>& refusal);
    std::optional<Refusal> attempt(Call& call, const std::function<void()>& work);

    void runScript(Call& call, const std::string& script);
    void read(Call& call);
    void act(Call& call);
    void sync(Call& call);
    void replay(Call& call, const Json& record);

    Json packagedSettings() const;

    std::map<std::string, Json> content_;
};

}  // namespace qm::demo
