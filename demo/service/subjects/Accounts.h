#pragma once

#include "demo/service/Call.h"

// A user's section "account" says how they log in: {"phone", "password"}, {"dezo_uid"} or
// {"old_account", "password"}.
namespace qm::demo {

// Gives a fresh service its demo account, the account of an older app version and those of a family.
void createFirstAccounts(Call& call);

// A new user from a model of content/accounts.json, such as "newcomer". Returns the id.
int createAccount(Call& call, const std::string& model, Json account);
// The users whose account has that member with that value, oldest first.
std::vector<int> findAccounts(Call& call, const std::string& member, const std::string& value);

// `password` is as the app sends it. Only a salted digest of that is kept.
void setPassword(Call& call, int userId, const std::string& password);
bool hasPassword(Call& call, int userId, const std::string& password);

}  // namespace qm::demo
