#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "base/JsonTools.h"
#include "demo/service/Request.h"

namespace qm::demo {

class Backend;

// One item of a reply, which the app stores in its cache.
class Item {
public:
    static constexpr int kDefaultLifetime = 600;

    Item(const std::string& type, Json data, int64_t now);

    // An id that the item's cache key is made of ("category_id"), or any other member.
    Item& with(const std::string& name, Json value);
    // The cache key, for a type that the app has no rule for.
    Item& key(const std::string& cacheKey) { return with("key", cacheKey); }
    // How long the app may use it without asking again. With 0 it asks every time.
    Item& expiresIn(int seconds) { return with("expire", seconds > 0 ? now_ + seconds : 0); }

    const Json& json() const { return json_; }

private:
    Json json_;
    int64_t now_;
};

// What a pupil earns: `call.grant({.coins = 50, .gems = 2})`.
struct Award {
    int coins = 0;
    int gems = 0;
    int experiences = 0;
    int stars = 0;
};

// Thrown by Call::refuse.
struct Refusal {
    std::string message;
    Json result = {};
    int errcode = 1;
};

// One request, as its handler sees it: the parameters, the state, the content and the reply in the
// making. Handlers run one at a time. Wherever they write "{base}", the app reads the service's origin.
class Call {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    Call(Backend& backend, Request request);

    // The request. An absent parameter is "" or 0.
    const Request& request() const { return request_; }
    bool has(const std::string& name) const { return request_.has(name); }
    std::string param(const std::string& name) const;
    int intParam(const std::string& name) const;
    // Refuses unless that parameter is the keyed checksum of `text`.
    void requireChecksum(const std::string& name, const std::string& text);
    // The learning record that is being replayed.
    const Json& record() const { return record_; }

    // What "{base}" stands for.
    std::string origin() const;

    int64_t now() const { return now_; }
    // The calendar day in China, counted from 1970, as the app counts it.
    int today() const;
    // The time in China, some seconds from now: "2026-03-02 10:00:00".
    std::string dateTime(int64_t secondsAhead = 0) const;

    // State, saved after the call. The references last as long as the call.
    int userId() const { return userId_; }  // 0 for a guest, whose state is forgotten
    // When a call changes it, the reply carries it.
    Json& profile() { return state("profile"); }
    // The user's section of that name, which starts as `initial`.
    Json& state(const std::string& section, const Json& initial = {}) { return stateOf(userId_, section, initial); }
    Json& stateOf(int userId, const std::string& section, const Json& initial = {});
    // A section that all users share.
    Json& world(const std::string& section, const Json& initial = {});
    std::vector<int> userIds() const;

    // demo/content/NAME.json
    const Json& content(const std::string& name);
    // Of the file that is served under that URL or name.
    int fileSize(const std::string& urlOrName);
    std::string fileBytes(const std::string& urlOrName);

    // The reply.
    Item& addItem(const std::string& type, Json data);
    // The item that a read asks for: its type, its whole-number parameters as ids, and its key.
    Item& answer(Json data);
    // Adds what another read answers: `call.include("stages", {{"category_id", "7"}})`.
    void include(const std::string& type, Params params = {});
    Json& result() { return result_; }
    // The "msg" of a reply that succeeds.
    void say(std::string message) { message_ = std::move(message); }
    // The reply's "data", for members other than the items.
    Json& data() { return data_; }
    // Ends the call with "errcode" 1, undoing its changes and dropping its items.
    [[noreturn]] static void refuse(std::string message, Json result = {});

    // The wallet. Spending refuses when there is too little; experience raises the level.
    void spendCoins(int amount);
    void spendGems(int amount);
    void grant(const Award& award);

    // Logins. `sections` is the new user's state; its profile is given its "id".
    int createUser(const Json& sections);
    // From here on the call is that user's. The reply gets a new token and the first items.
    void logIn(int userId);
    // Makes a code of six digits, keeps it in world("sms")[phone] and hands it to the notifier.
    std::string sendSmsCode(const std::string& phone);
    // Hands the notifier the link that a QR code stands for.
    void showPayLink(const std::string& url);

private:
    friend class Backend;

    void spend(const std::string& currency, int amount, const std::string& refusal);

    Backend& backend_;
    Request request_;
    int64_t now_;
    int userId_ = 0;
    std::map<std::string, Json> guestState_;
    Json record_;
    std::list<Item> items_;
    Json data_ = Json::object();
    Json result_;
    std::string message_;
    std::string newToken_;
};

}  // namespace qm::demo
