/*
 * Sets up and takes down the player of one user and gives access to that user's data. Most getters
 * turn their arguments into a key and read the entry from the cache group; lists of chapters and
 * stages also pass through an index, which later answers lookups by id. Runtime values and
 * progress marks are written into cache entries and saved at once, while session values and events
 * live in members and vanish with the instance.
 */
#include "data/player/Player.h"

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/Cache.h"
#include "data/files/FileServer.h"
#include "data/player/CacheKeys.h"
#include "engine/scene/Scheduler.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"
#include "net/VDataRequest.h"

namespace qm {

namespace {

// Changes the entry in place and then saves the whole of it; without the save the change would
// stay in memory.
void saveMember(CacheBase& cache, const std::string& key, const std::string& name, Json value) {
    cache.get(key).at(name) = std::move(value);
    cache.save(key);
}

// Lets a getter return a reference in both cases, to the found element or to the null value.
const Json& orNull(const Json* value) {
    return value ? *value : Json::null();
}

}  // namespace

Player* Player::me() {
    return Client::getInstance()->currentPlayer();
}

// The indexes and the log queue take a reference to the cache group, so cacheGroup_ must stay
// declared before them in the class.
Player::Player(int userId)
    : userId_(userId),
      cacheGroup_(*Cache::getInstance()->createGroup(Cache::userGroupName(userId))),
      stageIndex_(cacheGroup_),
      categoryIndex_(cacheGroup_),
      logQueue_(cacheGroup_) {
    // Filled only when absent, so the values of an earlier run are kept.
    if (getData("runtime").isNull()) cacheGroup_.setAndSave("runtime", {{"logs_index", 0}, {"timestamp", "0"}});
    // Queues a round that the last run left open, before a new one can begin.
    queueOpenRound();
}

// A login or a shutdown may have freed the cache group already, so it is only released, by name.
Player::~Player() {
    // Each service that may hold this object as a callback target has to forget it, or it would
    // call into a destroyed player. existingInstance is used because a service may be gone
    // already, and is then skipped.
    if (auto* scheduler = Scheduler::existingInstance()) scheduler->unscheduleAll(this);
    if (auto* requests = VDataRequest::existingInstance()) requests->removeTask(this);
    if (auto* files = FileServer::existingInstance()) files->removeCallback(this);
    if (auto* events = VEventDispatcher::existingInstance()) events->removeEventListener(this);
    if (auto* messages = VMessage::existingInstance()) messages->removeListener(this);
    if (auto* cache = Cache::existingInstance()) cache->releaseGroup(Cache::userGroupName(userId_));
}

// Cached entries

bool Player::hasCache(const std::string& key) {
    return cacheGroup_.has(key);
}

bool Player::isExpired(const std::string& key) {
    return cacheGroup_.isExpired(key);
}

const Json& Player::getData(const std::string& key) {
    return cacheGroup_.get(key);
}

// The same entry that getData gives, but open to changes.
Json& Player::editData(const std::string& key) {
    return cacheGroup_.get(key);
}

const Json& Player::getProfile() {
    return getData("profile");
}

const Json& Player::getItems() {
    return getData("items");
}

const Json& Player::getMallItems() {
    return getData("mall_items");
}

const Json& Player::getShopingGuide() {
    return getData("shoping_guide");
}

const Json& Player::getGoods() {
    return getData("goods");
}

const Json& Player::getGoodById(int id) {
    return elementById(getGoods(), id);
}

const Json& Player::getGemProducts() {
    return getData("gem_products");
}

const Json& Player::getGemOrder() {
    return getData("gem_order");
}

const Json& Player::getGemOrderResult(int order) {
    return getData(cache_key::gemOrderResult(order));
}

const Json& Player::getTask() {
    return getData("task");
}

const Json& Player::getCourses(int grade) {
    return getData(cache_key::courses(grade));
}

const Json& Player::getMCourses(int grade) {
    return getData(cache_key::mistakeCourses(grade));
}

const Json& Player::getMCategories(int grade, int course) {
    return getData(cache_key::mistakeCategories(grade, course));
}

const Json& Player::getMQuestions(int category, int page) {
    return getData(cache_key::mistakeQuestions(category, page));
}

// Chapters and stages

const Json& Player::getCategories(int grade, int course, int version) {
    return categoryIndex_.index(cache_key::categories(grade, course, version));
}

const Json& Player::getProductCates(int product) {
    // Shares one index with getCategories, so a chapter that stands in both lists is afterwards
    // given from the list that was read last.
    return categoryIndex_.index(cache_key::productCates(product));
}

const Json& Player::getCateStages(int category) {
    // Read once, so all stages of the list are judged by the same moment.
    const int64_t now = Client::serverTime();
    return stageIndex_.index(cache_key::stages(category), [now](Json& stage) {
        const int64_t lockTime = stage["me"]["lock_time"].asInt64();
        // A missing or zero lock time never locks. With the time at 1000, a lock time of 999 locks
        // the stage, while 1000 does not yet. The flag is set in the cached element and not saved
        // here.
        if (lockTime > 0 && lockTime < now) stage.at("me").SetMember("locked", 1);
    });
}

bool Player::hasCategory(int id) {
    return categoryIndex_.find(id) != nullptr;
}

bool Player::hasStage(int id) {
    return stageIndex_.find(id) != nullptr;
}

const Json& Player::getCategory(int id) {
    return orNull(categoryIndex_.find(id));
}

// Finds a stage only after a list that holds it has been indexed; until then the result is null,
// as for an unknown id.
const Json& Player::getStage(int id) {
    return orNull(stageIndex_.find(id));
}

// Small stores

const Json& Player::getRuntime(const std::string& name) {
    return getData("runtime")[name];
}

// An equal value is not written again. The test with `has` is needed because a missing member
// reads as null, and a first null would otherwise pass for already stored.
void Player::setRuntime(const std::string& name, Json value) {
    // Every reply repeats the data stamp, and this entry is flushed to the disk when saved.
    if (getData("runtime").has(name) && getRuntime(name) == value) return;
    saveMember(cacheGroup_, "runtime", name, std::move(value));
}

int Player::getProcess(const std::string& name) {
    // The default of -1 tells a mark that was never set from one stored as 0.
    return getData("process")[name].asInt(-1);
}

void Player::setProcess(const std::string& name, int value) {
    // Saves on each call, even when the value is the same, unlike setRuntime.
    saveMember(cacheGroup_, "process", name, value);
}

std::string Player::getProcessString(const std::string& name) {
    return getData("process_string")[name].asString();
}

void Player::setProcessString(const std::string& name, const std::string& text) {
    saveMember(cacheGroup_, "process_string", name, text);
}

bool Player::hasSession(const std::string& name) const {
    return session_.has(name);
}

const Json& Player::getSession(const std::string& name) const {
    return session_[name];
}

// Replaces an earlier value of that name. Nothing reaches the disk, and a new player starts
// without any.
void Player::setSession(const std::string& name, Json value) {
    session_.SetMember(name, std::move(value));
}

void Player::removeSession(const std::string& name) {
    session_.RemoveMember(name);
}

bool Player::hasEvent(const std::string& name) const {
    return events_.has(name);
}

const Json& Player::getEvent(const std::string& name) const {
    return events_[name];
}

bool Player::addEvent(const std::string& name, Json value, bool replace) {
    // Without `replace` the first value wins: adding 1 and then 2 under one name returns false the
    // second time and keeps 1. With `replace` it becomes 2 and the result is true.
    if (!replace && hasEvent(name)) return false;
    events_.SetMember(name, std::move(value));
    return true;
}

// Once removed, the name is free again for addEvent without `replace`.
void Player::removeEvent(const std::string& name) {
    events_.RemoveMember(name);
}

}  // namespace qm
