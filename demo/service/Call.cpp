/*
 * Gives handlers their view of one request. The constructor turns the token into a user id, and
 * from then on state() and profile() lead either to that user's sections in the store or to a
 * guest's, which end with the Call. Handlers collect items, data and a message here, and Backend
 * makes the reply from them. Refusals are thrown as exceptions, and Backend::attempt() does the
 * undoing, so nothing here cleans up after itself.
 */
#include "demo/service/Call.h"

#include <ctime>
#include <random>
#include <stdexcept>
#include <utility>

#include "base/Text.h"
#include "data/player/rules/ProfileRules.h"
#include "demo/service/Backend.h"
#include "demo/service/Signatures.h"

namespace qm::demo {
namespace {

// Not the app's Random, which belongs to the app's thread and which tests seed.
std::string randomText(std::string_view alphabet, int length) {
    std::random_device source;
    std::string text;
    while (length-- > 0) text += alphabet[source() % alphabet.size()];
    return text;
}

Json& sectionOf(Sections& sections, const std::string& name, const Json& initial) {
    Json& section = sections[name];
    // `initial` counts only while the section is null; later calls get what is stored, whatever
    // they pass.
    if (section.isNull()) section = initial;
    return section;
}

}  // namespace

Item::Item(const std::string& type, Json data, int64_t now) : json_{{"type", type}}, now_(now) {
    with("data", std::move(data)).expiresIn(kDefaultLifetime);
}

Item& Item::with(const std::string& name, Json value) {
    json_.SetMember(name, std::move(value));
    return *this;
}

// The time is read once, so that everything in a call agrees on it. An unknown or absent token
// leaves userId_ at 0, which makes the call a guest's.
Call::Call(Backend& backend, Request request) : backend_(backend), request_(std::move(request)), now_(backend.now()) {
    const auto& tokens = backend_.store.state.tokens;
    if (const auto found = tokens.find(request_.cookie("gs_token")); found != tokens.end()) userId_ = found->second;
}

std::string Call::param(const std::string& name) const {
    // The app sends back URLs that it got with the origin filled in. Stored with the placeholder,
    // they still work after the port has changed.
    return replaceAll(request_.param(name), backend_.origin(), kOriginPlaceholder);
}

int Call::intParam(const std::string& name) const {
    return toInt(request_.param(name));
}

void Call::requireChecksum(const std::string& name, const std::string& text) {
    // Compared as decimal text, so an absent parameter never matches.
    if (request_.param(name) != std::to_string(checksum(text, backend_.options.signingKey)))
        backend_.refuseSignature(request_, name);
}

std::string Call::origin() const {
    return backend_.origin();
}

int Call::today() const {
    return calendarDay(now_);
}

Json& Call::stateOf(int userId, const std::string& section, const Json& initial) {
    if (userId == 0) return sectionOf(guestState_, section, initial);
    const auto user = backend_.store.state.users.find(userId);
    if (user == backend_.store.state.users.end()) refuse("用户不存在");
    return sectionOf(user->second, section, initial);
}

Json& Call::world(const std::string& section, const Json& initial) {
    return sectionOf(backend_.store.state.world, section, initial);
}

std::vector<int> Call::userIds() const {
    std::vector<int> ids;
    for (const auto& [id, user] : backend_.store.state.users) ids.push_back(id);
    return ids;
}

const Json& Call::content(const std::string& name) {
    return backend_.content(name);
}

int Call::fileSize(const std::string& urlOrName) {
    return static_cast<int>(fileBytes(urlOrName).size());
}

std::string Call::fileBytes(const std::string& urlOrName) {
    // Takes "{base}/files/audio/a.mp3" as well as "audio/a.mp3": the folder is found at 6, and 7
    // characters further on the name begins. A text without "/files/" is a name as it stands.
    const size_t folder = urlOrName.find(kFilesPath);
    auto bytes = backend_.findFile(
        *this, folder == std::string::npos ? urlOrName : urlOrName.substr(folder + kFilesPath.size()));
    if (!bytes) throw std::runtime_error("no file " + urlOrName);
    return std::move(*bytes);
}

Item& Call::addItem(const std::string& type, Json data) {
    // In a std::list the reference stays valid while other items are added, so handlers can go on
    // changing the item.
    return items_.emplace_back(type, std::move(data), now_);
}

// For type=stages, category_id=7 and t=5 the item gets "category_id" 7 and the key "stages-7". The
// key follows the order of the parameters, and "t" has no part in it.
Item& Call::answer(Json data) {
    Item& item = addItem(request_.param("type"), std::move(data));
    std::vector<std::string> keyParts;
    for (const auto& [name, value] : request_.params) {
        if (name == "t") continue;
        keyParts.push_back(value);
        // Only a number that reads the same when written back becomes an id: "7" does, while "007"
        // stays in the key alone.
        if (value == std::to_string(toInt(value))) item.with(name, toInt(value));
    }
    return item.key(join(keyParts, "-"));
}

void Call::include(const std::string& type, Params params) {
    const auto read = backend_.subjects.reads_.find(type);
    if (read == backend_.subjects.reads_.end()) throw std::runtime_error("no read " + type);
    params.insert(params.begin(), {"type", type});
    // The read sees only the given parameters, with the type first, so that answer() makes the key
    // from them and not from the outer request's.
    const Params own = std::exchange(request_.params, std::move(params));
    read->second(*this);
    request_.params = own;
}

void Call::refuse(std::string message, Json result) {
    throw Refusal{std::move(message), std::move(result)};
}

void Call::spendCoins(int amount) {
    spend("coins", amount, "万币不足");
}

void Call::spendGems(int amount) {
    spend("gems", amount, "万豆不足");
}

void Call::spend(const std::string& currency, int amount, const std::string& refusal) {
    // A negative amount would pass the check below and then add to the wallet.
    if (amount < 0) refuse("数量不正确");
    if (profile()[currency].asInt() < amount) refuse(refusal);
    addTo(profile(), currency, -amount);
}

void Call::grant(const Award& award) {
    addTo(profile(), "coins", award.coins);
    addTo(profile(), "gems", award.gems);
    addTo(profile(), "stars", award.stars);
    addTo(profile(), "experiences", award.experiences);
    // Experience is kept twice: as a total above, and here as the progress within the level, which
    // climbLevels() works out anew together with the level.
    const auto progress = climbLevels(content("settings")["experience_threshold"], profile()["level"].asInt(),
                                      addTo(profile(), "current_experiences", award.experiences));
    profile().at("level") = progress.level;
    profile().at("current_experiences") = progress.currentExperiences;
    profile().at("levelup_experiences") = progress.levelupExperiences;
}

int Call::createUser(const Json& sections) {
    constexpr int kFirstUserNumber = 8'206'000;
    auto& users = backend_.store.state.users;
    // The map is ordered, so its last key is the highest id. The first user gets 1001 and the
    // "vanto_id" 8207001, the next one 1002 and 8207002.
    const int id = users.empty() ? kDemoUserId : users.rbegin()->first + 1;
    Json& profile = (users[id] = toSections(sections))["profile"];
    profile.at("id") = id;
    profile.at("vanto_id") = std::to_string(kFirstUserNumber + id);
    return id;
}

void Call::logIn(int userId) {
    // Set before the listeners run, so that their state() is the new user's. Should one of them
    // refuse, attempt() takes back the user, the token and its entry in the state.
    userId_ = userId;
    newToken_ = randomText("0123456789abcdef", 32);
    backend_.store.state.tokens[newToken_] = userId;
    for (const auto& listener : backend_.subjects.loginListeners_) listener(*this);
}

std::string Call::dateTime(int64_t secondsAhead) const {
    constexpr int kChinaOffset = 8 * 3600;
    // Shifted by eight hours and then formatted as UTC, so the machine's own time zone has no
    // influence: midnight UTC gives 08:00:00.
    const std::time_t moment = now_ + secondsAhead + kChinaOffset;
    std::tm parts{};
    char text[32];
    return {text, std::strftime(text, sizeof text, "%F %T", gmtime_r(&moment, &parts))};
}

void Call::showPayLink(const std::string& url) {
    if (backend_.options.payLinkNotifier) backend_.options.payLinkNotifier(url);
}

std::string Call::sendSmsCode(const std::string& phone) {
    // Kept as text, since a code may begin with zeros.
    const std::string code = randomText("0123456789", 6);
    world("sms").at(phone) = {{"code", code}, {"time", now_}};
    if (backend_.options.smsNotifier) backend_.options.smsNotifier(phone, code);
    return code;
}

}  // namespace qm::demo
