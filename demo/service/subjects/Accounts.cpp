// Accounts and their passwords, and the logins from a partner device and from an older version of the app.

#include "demo/service/subjects/Accounts.h"

#include "demo/service/DemoService.h"
#include "demo/service/Signatures.h"
#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

std::string salted(int userId, const std::string& password) {
    return md5Hex(std::to_string(userId) + ":" + password);
}

// The device vouches for its own account, which is made on its first visit.
void partnerDevice(Call& call) {
    const std::string uid = call.param("uid");
    if (uid.empty()) call.refuse("缺少设备账号");
    const auto accounts = findAccounts(call, "dezo_uid", uid);
    if (call.param("type") == "login") {
        call.logIn(accounts.empty() ? createAccount(call, "partner", {{"dezo_uid", uid}}) : accounts.front());
    } else if (accounts.empty() || accounts.front() != call.userId()) {
        call.refuse("请先登录");
    }
    if (!call.param("name").empty()) call.profile().at("nickname") = call.param("name");
    if (!call.param("avatar").empty()) call.profile().at("avatar") = call.param("avatar");
}

void transferUser(Call& call) {
    call.requireChecksum("sign", call.param("device_id") + "." + call.param("time"));
    const auto accounts = findAccounts(call, "old_account", call.request().cookie("gs_anony"));
    if (accounts.empty() || !hasPassword(call, accounts.front(), call.request().cookie("gs_pass")))
        call.refuse("没有找到旧版账号");
    call.logIn(accounts.front());
}

}  // namespace

void createFirstAccounts(Call& call) {
    setPassword(call, createAccount(call, "demo", {{"phone", kDemoPhone}}), md5Hex(kDemoPassword));
    setPassword(call, createAccount(call, "old_version", {{"old_account", kOldAccount}}), kOldPassword);
    for (const char* model : {"eldest", "middle", "youngest"})
        setPassword(call, createAccount(call, model, {{"phone", kFamilyPhone}}), md5Hex(kDemoPassword));
}

int createAccount(Call& call, const std::string& model, Json account) {
    const Json& models = call.content("accounts");
    Json sections = models["newcomer"];
    for (const auto& [section, changes] : models[model].members()) {
        if (!changes.isObject()) {
            sections.at(section.view()) = changes;
            continue;
        }
        for (const auto& [name, value] : changes.members()) sections.at(section.view()).at(name.view()) = value;
    }
    sections.at("account") = std::move(account);
    // In a model, this time counts from the account's creation.
    Json& bottleEmptied = sections.at("profile").at("exp_last_get_time");
    bottleEmptied = call.now() + bottleEmptied.asInt64();
    return call.createUser(sections);
}

std::vector<int> findAccounts(Call& call, const std::string& member, const std::string& value) {
    auto ids = call.userIds();
    std::erase_if(ids, [&](int id) { return call.stateOf(id, "account")[member] != value; });
    return ids;
}

void setPassword(Call& call, int userId, const std::string& password) {
    call.stateOf(userId, "account").at("password") = salted(userId, password);
}

bool hasPassword(Call& call, int userId, const std::string& password) {
    return call.stateOf(userId, "account")["password"] == salted(userId, password);
}

void addAccounts(Subjects& subjects) {
    subjects.endpoint("dezo.php", partnerDevice);
    subjects.endpoint("transfer_user.php", transferUser);
}

}  // namespace qm::demo
