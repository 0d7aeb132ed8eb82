// All that is done by phone number: SMS codes, registering, logging in, passwords and binding.
//
// A right code is exchanged for a proof, the "temp_secret", which one later request spends.

#include <algorithm>

#include "demo/service/Signatures.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Accounts.h"

namespace qm::demo {
namespace {

// Proves that a caller holds a phone number, then lets that proof or a password open, create or
// change accounts. The usual path is sendCode, then exchangeCode through one of the two check
// actions, then spendProof within a login or a password reset. Codes and proofs lie in the shared
// "sms" and "phone_proofs" sections under the phone number, so each number has one of either at a
// time. Several accounts may share a number, which is why lookups return lists and passwords are
// set for all of them.
constexpr int kValidSeconds = 600;
// Measured from the last code sent to the number: a request after 54 seconds is refused, one after
// 55 passes.
constexpr int kSecondsBetweenCodes = 55;
constexpr int kNumberRefused = 10;

std::string phoneOf(Call& call) {
    const std::string phone = call.param("phone_no");
    // The length is tested first, since front() needs a string that is not empty.
    if (phone.size() != 11 || phone.front() != '1' || phone.find_first_not_of("0123456789") != std::string::npos)
        call.refuse("手机号格式不正确", {{"code", kNumberRefused}});
    return phone;
}

std::vector<int> accountsOf(Call& call) {
    return findAccounts(call, "phone", phoneOf(call));
}

// The flag is the state the number must be in: true refuses an unknown number, false one that
// already has an account.
void requireRegistered(Call& call, bool registered) {
    if (accountsOf(call).empty() != registered) return;
    call.refuse(registered ? "这个手机号还没有注册" : "这个手机号已经注册过了，请直接登录", {{"code", kNumberRefused}});
}

std::string newPassword(Call& call, const std::string& name) {
    if (call.param(name).size() != 32) call.refuse("密码格式不正确");
    return call.param(name);
}

// The accounts of one number share its password.
void setPhonePassword(Call& call, const std::string& phone, const std::string& password) {
    for (const int id : findAccounts(call, "phone", phone)) setPassword(call, id, password);
}

// --- Codes and proofs

void sendCode(Call& call) {
    const std::string phone = phoneOf(call);
    // Registering needs a free number, and other purposes a known one. Binding is let through
    // here, as checkBindingCode answers a used number with a notice of its own.
    if (call.param("extra") != "bind") requireRegistered(call, call.param("extra") != "register");
    if (call.now() - call.world("sms")[phone]["time"].asInt64() < kSecondsBetweenCodes)
        call.refuse("验证码发送太频繁，请稍后再试");
    call.sendSmsCode(phone);
}

void exchangeCode(Call& call, const std::string& purpose) {
    const std::string phone = phoneOf(call);
    // A copy, because the record is removed below and still goes into the secret afterwards.
    const Json sent = call.world("sms")[phone];
    if (sent["code"] != call.param("code")) call.refuse("验证码不正确，请重新输入");
    if (call.now() - sent["time"].asInt64() > kValidSeconds) call.refuse("验证码已过期，请重新获取");
    // Removing the record makes the code good for one exchange.
    call.world("sms").RemoveMember(phone);

    const std::string secret = md5Hex(phone + sent.dump() + call.param("noncestring"));
    // The purpose and the user id are stored because the login that spends the proof may come
    // without a signed-in user. A newer proof replaces an older one for the same number.
    call.world("phone_proofs").at(phone) = {
        {"secret", secret}, {"purpose", purpose}, {"user_id", call.userId()}, {"time", call.now()}};
    call.result() = {{"phone_no", phone}, {"temp_secret", secret}};
}

Json spendProof(Call& call) {
    const std::string phone = phoneOf(call);
    Json proof = call.world("phone_proofs")[phone];
    if (proof["secret"] != call.param("temp_secret") || call.now() - proof["time"].asInt64() > kValidSeconds)
        call.refuse("验证已过期，请重新获取验证码");
    // A second request with the same secret finds no proof and is refused.
    call.world("phone_proofs").RemoveMember(phone);
    return proof;
}

void checkCode(Call& call) {
    exchangeCode(call, call.param("extra") == "register" ? "register" : "resetpwd");
}

void checkBindingCode(Call& call) {
    exchangeCode(call, "bind");
    if (accountsOf(call).empty()) return;
    call.refuse(
        "这个手机号已被使用",
        {{"phone_used", 1},
         {"phone_used_notice", "这个手机号已经绑定了其他账号。你可以换一个号码继续绑定，或者退出后用它登录。"}});
}

// --- Logging in

void admit(Call& call, int userId) {
    call.logIn(userId);
    call.result() = {{"success", 1}};
}

// Nobody is logged in yet. The reply lists the accounts, and a request with "select_user_id" names
// the one wanted.
void listAccounts(Call& call, const std::vector<int>& accounts) {
    Json users = Json::array();
    for (const int id : accounts) {
        const Json& profile = call.stateOf(id, "profile");
        users.PushBack({{"user_id", id},
                        {"avatar", profile["avatar"]},
                        {"nickname", profile["nickname"]},
                        {"stars", profile["stars"]}});
    }
    call.result() = {{"success", 0}, {"login_finished", 0}, {"multi_user", accounts.size()}, {"users", users}};
}

// Once the number is known to be the caller's.
void chooseAccount(Call& call) {
    // front() below needs at least one account. The steps in phoneLogin see to that: they demand a
    // registered number, create an account or bind one.
    const auto accounts = accountsOf(call);
    if (!call.has("select_user_id")) {
        const bool mustChoose = accounts.size() > 1 && call.intParam("enable_multi") > 0;
        return mustChoose ? listAccounts(call, accounts) : admit(call, accounts.front());
    }
    const int chosen = call.intParam("select_user_id");
    if (std::ranges::count(accounts, chosen) == 0) call.refuse("这个手机号下没有该账号");
    if (call.param("multi_action") != "delete") return admit(call, chosen);

    if (accounts.size() == 1) call.refuse("不能删除唯一的账号");
    // Clearing the section takes the phone number from the account, so the number no longer leads
    // to it. The profile is left in place.
    call.stateOf(chosen, "account") = Json::object();
    call.result() = {{"success", 0}, {"delete_success", 1}};
}

void checkPassword(Call& call) {
    requireRegistered(call, true);
    // Looking at the first account is enough, since all accounts of a number have the same
    // password.
    if (!hasPassword(call, accountsOf(call).front(), call.param("password"))) call.refuse("密码不正确，请重新输入");
}

// A login carries no token, so it is the proof that says whose account is being bound.
void setPasswordByProof(Call& call) {
    const std::string phone = phoneOf(call);
    const Json proof = spendProof(call);
    // A reset needs a number with an account, registering and binding a free one. The purpose is
    // read from the proof, not from "phone_action".
    requireRegistered(call, proof["purpose"] == "resetpwd");
    if (proof["purpose"] == "register") createAccount(call, "newcomer", {{"phone", phone}});
    if (proof["purpose"] == "bind") {
        call.stateOf(proof["user_id"].asInt(), "account") = {{"phone", phone}};
        call.stateOf(proof["user_id"].asInt(), "profile").at("from_id") = "vanto";
    }
    // Comes last because accounts are found by their number, which a new or newly bound account
    // has only after the steps above.
    setPhonePassword(call, phone, newPassword(call, "password"));
}

void phoneLogin(Call& call) {
    const std::string action = call.param("phone_action");
    if (action != "login" && action != "register" && action != "resetpwd") call.refuse("暂不支持这种登录方式");
    action == "login" ? checkPassword(call) : setPasswordByProof(call);
    chooseAccount(call);
}

// --- The signed-in pupil's password

std::string ownPhone(Call& call) {
    const std::string phone = call.state("account")["phone"].asString();
    if (phone.empty()) call.refuse("这个账号还没有绑定手机号");
    return phone;
}

void changePassword(Call& call) {
    const std::string phone = ownPhone(call);
    if (!hasPassword(call, call.userId(), call.param("pwd"))) call.refuse("旧密码不正确，请重新输入");
    setPhonePassword(call, phone, newPassword(call, "newpwd"));
}

void resetOwnPassword(Call& call) {
    // spendProof goes by the number in the request, so that number must first be shown to be the
    // account's own.
    if (phoneOf(call) != ownPhone(call)) call.refuse("这不是本账号的手机号");
    spendProof(call);
    setPhonePassword(call, ownPhone(call), newPassword(call, "pwd"));
}

}  // namespace

void addPhones(Subjects& subjects) {
    // The open actions serve callers who have not signed in. The others work on the account of the
    // signed-in pupil.
    subjects.openAction("phone_code", sendCode);
    subjects.openAction("phone_check_code", checkCode);
    subjects.openAction("phone_login", phoneLogin);
    subjects.action("phbind_check_code", checkBindingCode);
    subjects.action("resetpwd_info", [](Call& call) { call.result() = {{"phone", ownPhone(call)}}; });
    subjects.action("resetpwd", changePassword);
    subjects.action("resetpwd_code", resetOwnPassword);
}

}  // namespace qm::demo
