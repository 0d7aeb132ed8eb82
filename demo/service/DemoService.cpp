/*
 * Runs the HTTP server on top of one Backend and lets other threads look into it and change it
 * meanwhile. The server's callbacks and the methods here that touch the backend go through Locked,
 * so they take turns. Queries return copies, which stay valid once the lock is gone. Changes to
 * users, the world and tokens are saved at once, while added files, rewritten replies and edited
 * content last only for this object's life.
 */
#include "demo/service/DemoService.h"

#include <algorithm>
#include <iterator>

#include "demo/service/Backend.h"

namespace qm::demo {
namespace {

// The backend, locked for as long as this lives: for one expression when it is a temporary.
class Locked {
public:
    // A std::mutex must not be locked twice by one thread. While a method holds a Locked, it must
    // not call others that lock, such as origin() or port(). A temporary is gone at the end of its
    // statement, so addFile() may call filesUrl() in the next one.
    explicit Locked(const std::unique_ptr<Backend>& backend) : backend_(backend.get()), lock_(backend->mutex) {}
    Backend* operator->() const { return backend_; }

private:
    Backend* backend_;
    std::lock_guard<std::mutex> lock_;
};

std::vector<Request> ofType(std::vector<Request> requests, const std::string& type) {
    std::erase_if(requests, [&type](const Request& request) { return !type.empty() && request.param("type") != type; });
    return requests;
}

void editSections(Sections& sections, const std::function<void(Json&)>& edit) {
    // The edit works on a copy, so if it throws, the sections stay as they were.
    Json object = toJson(sections);
    edit(object);
    sections = toSections(object);
}

}  // namespace

DemoService::DemoService(ServiceOptions options)
    : backend_(std::make_unique<Backend>(std::move(options))),
      server_(std::make_unique<HttpServer>(
          [this](const Request& request) { Locked(backend_)->requests.push_back(request); },
          [this](const Request& request) { return Locked(backend_)->handle(request); })) {}

// Defined here because unique_ptr can delete Backend and HttpServer only where their types are
// complete. The server is stopped first, as its callbacks use backend_.
DemoService::~DemoService() {
    stop();
}

bool DemoService::start() {
    if (isRunning()) return true;
    const Locked backend(backend_);
    // The app's download cache is keyed by URL, so a new port would empty it.
    if (!server_->bind(backend->store.port)) return false;
    // Set and saved before serving, so the first reply already names the right origin and the next
    // run can ask for the same port. Requests that come in meanwhile wait for the lock.
    backend->store.port = server_->port();
    backend->store.save();
    server_->serve();
    return true;
}

void DemoService::stop() {
    // Takes no lock, since a request that is still being answered needs it to finish.
    server_->stop();
}

bool DemoService::restart() {
    stop();
    return start();
}

bool DemoService::isRunning() const {
    return server_->isRunning();
}

int DemoService::port() const {
    return Locked(backend_)->store.port;
}

std::string DemoService::origin() const {
    return Locked(backend_)->origin();
}

std::string DemoService::baseUrl() const {
    return origin() + std::string(kServicePath);
}

std::string DemoService::filesUrl() const {
    return origin() + "/files";
}

std::string DemoService::addFile(const std::string& name, std::string bytes) {
    Locked(backend_)->addedFiles.insert_or_assign(name, std::move(bytes));
    return filesUrl() + "/" + name;
}

void DemoService::addFault(Fault fault) {
    server_->addFault(std::move(fault));
}

void DemoService::clearFaults() {
    server_->clearFaults();
}

int DemoService::releases() const {
    return server_->releases();
}

void DemoService::expireLogins() {
    const Locked backend(backend_);
    backend->store.state.tokens.clear();
    backend->store.save();
}

void DemoService::rewriteReplies(std::function<void(const Request&, Json&)> rewrite) {
    Locked(backend_)->rewriteReply = std::move(rewrite);
}

std::vector<Json> DemoService::records(const std::string& type) const {
    std::vector<Json> found;
    // The temporary lives until the end of the statement, so the records are copied under the
    // lock.
    std::ranges::copy_if(Locked(backend_)->store.records.elements(), std::back_inserter(found),
                         [&type](const Json& record) { return type.empty() || record["type"] == type; });
    return found;
}

std::vector<Request> DemoService::requests(const std::string& path) const {
    auto found = Locked(backend_)->requests;
    std::erase_if(found, [&path](const Request& request) { return request.path.find(path) == std::string::npos; });
    return found;
}

std::vector<Request> DemoService::actions(const std::string& type) const {
    return ofType(requests("/act.php"), type);
}

std::vector<Request> DemoService::reads(const std::string& type) const {
    return ofType(requests("/get_data.php"), type);
}

std::vector<Json> DemoService::logs(const std::string& name) const {
    return Locked(backend_)->logs[name];
}

std::vector<std::string> DemoService::unknownRequests() const {
    return Locked(backend_)->unknownRequests;
}

std::vector<std::string> DemoService::badSignatures() const {
    return Locked(backend_)->badSignatures;
}

std::string DemoService::smsCode(const std::string& phone) const {
    return Locked(backend_)->store.state.world["sms"][phone]["code"].asString();
}

Json DemoService::user(int userId) const {
    return toJson(Locked(backend_)->store.state.users.at(userId));
}

void DemoService::editUser(const std::function<void(Json&)>& edit, int userId) {
    // Held while `edit` runs, so `edit` must not call methods that lock. An unknown id throws
    // before anything is changed.
    const Locked backend(backend_);
    editSections(backend->store.state.users.at(userId), edit);
    backend->store.save();
}

void DemoService::editWorld(const std::function<void(Json&)>& edit) {
    const Locked backend(backend_);
    editSections(backend->store.state.world, edit);
    backend->store.save();
}

void DemoService::reportPayment(const Json& payData) {
    // Order 12 becomes "payments": {"12": true} in the shared state, and reporting it again
    // changes nothing.
    editWorld([&](Json& world) { world.at("payments").at(std::to_string(payData["order_id"].asInt())) = true; });
}

void DemoService::editContent(const std::string& name, const std::function<void(Json&)>& edit) {
    // Changes the copy in memory that later calls of content() return. The lock lasts until `edit`
    // is done, and nothing is written to the content files.
    edit(Locked(backend_)->content(name));
}

}  // namespace qm::demo
