/*
 * Routes each request to a file, a usage log or a script, and builds the reply. A script works on
 * a Call inside attempt(), which puts the state back when the work throws, so a failure there
 * becomes an errcode in the JSON envelope, while a failed route becomes a 404. The state is saved
 * after each script, also after a refused one. Handlers come from the tables in `subjects`, which
 * the constructor fills, and content files are read on first use.
 */
#include "demo/service/Backend.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "base/SafePath.h"
#include "base/Text.h"
#include "demo/service/Signatures.h"
#include "demo/service/subjects/Accounts.h"
#include "engine/io/Files.h"

namespace qm::demo {
namespace {

constexpr int kLoginExpired = 400;

[[noreturn]] void refuseLogin() {
    throw Refusal{.message = "登录已过期，请重新登录", .errcode = kLoginExpired};
}

// A guest has no token at all.
void refuseStaleToken(const Call& call) {
    // A Call has a user id only if its token is in the state, so a token with id 0 is one that no
    // longer counts, as after expireLogins().
    if (call.userId() == 0 && !call.request().cookie("gs_token").empty()) refuseLogin();
}

template <class Value>
const Value& handlerOf(const std::map<std::string, Value>& handlers, const std::string& name) {
    const auto found = handlers.find(name);
    // This is no Refusal, so attempt() notes the request as unknown and answers with its general
    // message.
    if (found == handlers.end()) throw std::runtime_error("no handler for " + name);
    return found->second;
}

Json readJson(const std::string& path) {
    auto json = Json::tryParse(files::read(path).value_or(""));
    if (!json) throw std::runtime_error("missing or malformed: " + path);
    return std::move(*json);
}

}  // namespace

Backend::Backend(ServiceOptions serviceOptions) : options(std::move(serviceOptions)), store(options.stateDirectory) {
    addAllSubjects(subjects);
    if (!store.state.users.empty()) return;
    Call founding(*this, {});
    createFirstAccounts(founding);
}

int64_t Backend::now() const {
    return options.clock ? options.clock() : std::time(nullptr);
}

std::string Backend::origin() const {
    return format("http://127.0.0.1:%d", store.port);
}

Json Backend::packagedSettings() const {
    const std::string inSourceTree = options.contentDirectory + "/../../resources/settings.json";
    return readJson(options.settingsFile.empty() ? inSourceTree : options.settingsFile)["data"];
}

// Keeps each file in content_ once it is read, so edits made through the returned reference show
// in later calls. Loading other files leaves the reference valid, since a std::map does not move
// its entries.
Json& Backend::content(const std::string& name) {
    if (const auto loaded = content_.find(name); loaded != content_.end()) return loaded->second;
    if (!isSafeRelativePath(name)) throw std::runtime_error("no content " + name);
    const Json own = readJson(options.contentDirectory + "/" + name + ".json");
    if (name != "settings") return content_[name] = own;

    // The app replaces its settings as a whole, so the file only holds what differs from the packaged ones.
    Json settings = packagedSettings();
    // A value replaces the packaged one of the same key as a whole. Nested objects are not merged,
    // so the file must give them in full.
    for (const auto& [key, value] : own.members()) settings.at(key.view()) = value;
    return content_[name] = std::move(settings);
}

// Files added at run time come first, then the makers whose prefix fits, then the disk. A maker
// that returns nothing passes the name on. Added names are only compared with map keys, so they
// come before the path check.
std::optional<std::string> Backend::findFile(Call& call, const std::string& name) {
    if (const auto added = addedFiles.find(name); added != addedFiles.end()) return added->second;
    if (!isSafeRelativePath(name)) return std::nullopt;
    for (const auto& [prefix, make] : subjects.fileMakers_) {
        if (auto bytes = name.starts_with(prefix) ? make(call, name) : std::nullopt) return bytes;
    }
    const std::string path = options.filesDirectory + "/" + name;
    return files::isFile(path) ? files::read(path) : std::nullopt;
}

void Backend::refuseSignature(const Request& request, const std::string& what) {
    badSignatures.push_back(request.path + " " + request.param("type") + ": " + what);
    Call::refuse("请求校验失败");
}

void Backend::noteUnknown(const Request& request, const std::exception& error) {
    unknownRequests.push_back(request.method + " " + request.path + ": " + error.what());
}

// Refusal does not derive from std::exception, so it needs a catch of its own. Both end in the
// 404, but a Refusal is not noted as unknown.
Response Backend::handle(const Request& request) {
    try {
        return route(request);
    } catch (const std::exception& error) {
        noteUnknown(request, error);
    } catch (const Refusal&) {
        // A file maker's way of saying that there is no such file.
    }
    return {.status = 404};
}

// Files and logs are found with or without the service prefix: "/cr/service/files/a.png" and
// "/files/a.png" both serve "a.png". Below "/image/" the folder stays in the name, so
// "/image/b.png" looks for "image/b.png".
Response Backend::route(const Request& request) {
    std::string path = request.path;
    const bool belowService = path.starts_with(kServicePath);
    if (belowService) path.erase(0, kServicePath.size());

    if (path.starts_with(kFilesPath)) return serveFile(request, path.substr(kFilesPath.size()));
    if (path.starts_with("/image/")) return serveFile(request, path.substr(1));
    if (path == "/vatrace.php") return takeLog("events", request.param("logs"));
    if (path == "/trace.php") return takeLog("trace", request.param("logs"));
    if (path == "/filter/log.php") return takeLog("pages", request.param("data"));
    if (belowService && path.starts_with('/')) return serveScript(request, path.substr(1));
    throw std::runtime_error("no such path");
}

Response Backend::serveFile(const Request& request, const std::string& name) {
    Call call(*this, request);
    auto bytes = findFile(call, name);
    if (!bytes) throw std::runtime_error("no such file");
    return {.body = std::move(*bytes), .contentType = "application/octet-stream"};
}

Response Backend::takeLog(const std::string& name, const std::string& batch) {
    const Json entries = Json::parse(batch);
    if (!entries.isArray()) throw std::runtime_error("the batch is no JSON array");
    for (const Json& entry : entries.elements()) logs[name].push_back(entry);
    return {.body = Json{{"errcode", 0}}.dump()};
}

Response Backend::serveScript(const Request& request, const std::string& script) {
    Call call(*this, request);
    // A copy, since handlers change the profile in place. When a guest logs in, this is still the
    // guest's profile, so the comparison below finds a difference and the reply carries the new
    // user's.
    const Json profileBefore = call.profile();
    const auto refusal = attempt(call, [&] { runScript(call, script); });
    if (!refusal && call.userId() != 0 && call.profile() != profileBefore) {
        // First and in its final form, so that listeners of the other items find it up to date.
        call.items_.remove_if([](const Item& item) { return item.json()["type"] == "profile"; });
        call.items_.emplace_front("profile", call.profile(), call.now());
    }
    store.save();

    Json reply = envelope(call, refusal);
    if (rewriteReply) rewriteReply(request, reply);
    // Replacing in the finished text reaches strings at any depth, also those that rewriteReply
    // put in: "{base}/files/a.png" becomes the current origin followed by "/files/a.png".
    return {.body = replaceAll(reply.dump(), kOriginPlaceholder, origin()),
            .setCookie = call.newToken_.empty() ? "" : "gs_token=" + call.newToken_};
}

// Does the work or none of it.
std::optional<Refusal> Backend::attempt(Call& call, const std::function<void()>& work) {
    // Attempts nest: sync() makes one for each listener inside that of serveScript(), and a
    // failure goes back only to the start of its own. Records and the lists of what the run has
    // seen are not undone. References into the state from before an undo must not be used after
    // it.
    State stateBefore = store.state;
    // Call::include() swaps the parameters and does not swap them back when its read throws, so
    // that is done here.
    const auto paramsBefore = call.request_.params;
    const int userBefore = call.userId_;
    auto itemsBefore = call.items_;
    const auto undo = [&] {
        store.state = std::move(stateBefore);
        call.request_.params = paramsBefore;
        call.userId_ = userBefore;
        call.items_ = std::move(itemsBefore);
        call.newToken_.clear();
    };
    try {
        work();
        return std::nullopt;
    } catch (const Refusal& refusal) {
        undo();
        return refusal;
    } catch (const std::exception& error) {
        undo();
        noteUnknown(call.request(), error);
        return Refusal{"演示服务暂不支持这个请求"};
    }
}

Json Backend::envelope(Call& call, const std::optional<Refusal>& refusal) {
    Json data = std::move(call.data_);
    // A guest's reply names no user, since the app takes an id of 0 as the end of a login.
    if (call.userId() != 0) data.at("user_id") = call.userId();
    data.at("timestamp") = std::to_string(call.now());
    Json& items = data.at("items") = Json::array();
    for (const Item& item : call.items_) items.PushBack(item.json());
    return {{"errcode", refusal ? refusal->errcode : 0},
            {"msg", refusal ? refusal->message : call.message_},
            {"servertime", call.now()},
            {"data", data},
            {"result", refusal ? refusal->result : call.result_}};
}

void Backend::runScript(Call& call, const std::string& script) {
    if (script == "get_data.php") return read(call);
    if (script == "act.php") return act(call);
    if (script == "sync_data.php") return sync(call);
    if (script != "get_config.php") return handlerOf(subjects.endpoints_, script)(call);
    for (const auto& listener : subjects.configListeners_) listener(call);
}

void Backend::read(Call& call) {
    refuseStaleToken(call);
    handlerOf(subjects.reads_, call.param("type"))(call);
}

void Backend::act(Call& call) {
    // Checked before the type is looked up, so a wrongly signed action of an unknown type counts
    // as a bad signature, not as an unknown request.
    if (!isSigned(call.request(), options.signingKey)) refuseSignature(call.request(), "signature");
    const auto& action = handlerOf(subjects.actions_, call.param("type"));
    // An action that needs no login also runs when the token no longer counts, as a guest's.
    if (action.needsLogin && call.userId() == 0) refuseLogin();
    action.handler(call);
}

void Backend::sync(Call& call) {
    // Taken raw, because Call::param() puts "{base}" in place of the origin, and the checksum
    // covers the text as it was sent.
    const std::string batch = call.request().param("logs");
    refuseStaleToken(call);
    if (call.userId() == 0 && !batch.empty()) refuseLogin();
    call.requireChecksum("cs", batch);
    if (call.userId() == 0) return;

    const Json records = Json::parse(batch);
    for (const Json& record : records.elements()) replay(call, record);
    for (const auto& listener : subjects.syncListeners_) attempt(call, [&] { listener(call); });
    for (const char* expired : {"items", "messages"}) {
        if (call.has(expired) && subjects.reads_.contains(expired)) attempt(call, [&] { call.include(expired); });
    }
}

void Backend::replay(Call& call, const Json& record) {
    if (!isSigned(record, call.userId(), options.signingKey)) {
        badSignatures.push_back("record " + record.dump());
        return;
    }
    // The user counts too, so two users may have records with the same unique_id. Each record is
    // stored before the next is replayed, so a duplicate within one batch is found as well.
    const auto isSame = [&](const Json& known) {
        return known["unique_id"] == record["unique_id"] && known["user_id"] == call.userId();
    };
    if (std::ranges::any_of(store.records.elements(), isSame)) return;

    call.record_ = record;
    for (const auto& listener : subjects.recordListeners_[record["type"].asString()]) {
        // A record that one subject refuses still counts for the others, and so does the batch.
        attempt(call, [&] { listener(call, record["data"]); });
    }
    // Stored even when its listeners refused it or its type has none, so sending it again does not
    // replay it.
    store.records.PushBack(record).at("user_id") = call.userId();
}

}  // namespace qm::demo
