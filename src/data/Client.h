#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "base/RequestParamData.h"
#include "data/Callbacks.h"
#include "engine/core/Singleton.h"
#include "framework/OwnerRelease.h"

namespace qm {

class Player;
class VDataRequestTask;

// What to tell the pupil of a finished step of a login: the service's own message, or what went wrong.
std::string loginMessage(const VDataRequestTask& task, const Json& reply);

// The device-wide login state: who is logged in, that user's Player, and the server clock.
class Client : public Singleton<Client> {
public:
    Client();
    ~Client();

    // Whole seconds. Everything that is compared with data from the service uses serverTime.
    static int64_t localTime();
    static int64_t serverTime();
    static void setServerTime(int64_t seconds);

    // Members of the device-wide "runtime" entry, which is saved after every change.
    static const Json& getRuntime(const std::string& name);
    static void setRuntime(const std::string& name, Json value);

    static int currentUserId();            // 0 when nobody is logged in
    static std::string currentUserType();  // "phone", "dezo", "anony", "qq"; empty for nobody
    static bool hasPlayer() { return currentUserId() != 0; }

    // Signs a request that does not go through Player::act, with the server clock as "timestamp".
    static void signWithTimestamp(RequestParams& params);

    // Never null: with nobody logged in it is the player of user 0.
    Player* currentPlayer();
    Player* reloadCurrentPlayer();

    // Sends the action `type` + "_login", with `token` in place of the stored login token.
    void login(const std::string& type, RequestParams params, ActCallback callback, const void* target,
               const std::string& token = {});
    // Logs in with the partner device's own account. Without one, nothing happens at all.
    void dezoLogin(StatusCallback callback, const void* target);

    // Makes the user of a successful login reply the current one, with the reply's items as their
    // only data. Records of theirs that were never sent are kept.
    void setLogin(const std::string& type, const Json& reply);
    // Stores `token` and returns true when it is not empty and `reply` is a successful login reply.
    static bool acceptToken(const std::string& token, const Json& reply);

    // The logout that the user asks for: wipes all their data and the download cache, destroys the
    // Player and raises the event "logout".
    void logout();
    // The logout that the service forces: the same, but unsent records wait for the next login.
    void forceLogout();

    // Forgets every callback of `target`, here and in the current Player.
    void removeCallback(const void* target);

private:
    enum class UnsentRecords { Keep, Wipe };

    static void createRuntime();
    static void setCurrentUser(int id, const std::string& type);

    void onLoginReply(const VDataRequestTask& task, const std::string& type, const std::string& actionKey);
    void onDezoLoginReply(const VDataRequestTask& task);
    void endLogin(UnsentRecords records);

    std::unique_ptr<Player> player_;
    std::list<CallbackContext> dezoWaiters_;
    std::list<ClientActCallbackContext> actionWaiters_;
    int actionCounter_ = 0;
    OwnerRelease::Membership ownerRelease_{OwnerRelease::Stage::Client,
                                           [this](const void* owner) { removeCallback(owner); }};
};

}  // namespace qm
