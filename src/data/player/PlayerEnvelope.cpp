// The envelope of every reply, and the one place that writes the service's data into the cache.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/Cache.h"
#include "data/cache/CacheBase.h"
#include "data/player/CacheKeys.h"
#include "data/player/Player.h"
#include "engine/core/Budgets.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"

namespace qm {

namespace {

// Takes a reply of the service, decides whether it may be applied and writes its items into the
// cache. applyReply checks the login, then has ReplyCost add up what the items would write, and
// only then lets one ItemApplier per item store or patch an entry and announce it. Both classes
// choose by the same table, so a new kind of item must be handled in each. The stage and category
// indexes and the list positions must be told of each change to a list, or they would point at the
// wrong elements.
constexpr int kLoginExpired = 400;

// A reply may name any entry but the records that wait to be sent.
bool isWritable(const std::string& key) {
    return CacheBase::isValidName(key) && !CacheBase::isLogQueueEntry(key);
}

// The length of a value written as JSON, near enough: a number counts as 8 bytes.
std::uint64_t textBytes(const Json& value) {
    // The 2 stands for the quotes; escapes are not counted.
    if (value.isString()) return value.view().size() + 2;
    std::uint64_t bytes = 2;
    for (const Json& element : value.elements()) bytes += textBytes(element) + 1;
    // Quotes, colon and comma make the 4. So {"id":5} counts 2 + (2 + 4 + 8) = 16.
    for (const auto& [name, member] : value.members()) bytes += name.view().size() + 4 + textBytes(member);
    return value.isArray() || value.isObject() ? bytes : 8;
}

// What a file of so many bytes takes on the disk: whole blocks, and a block more for its inode and its name.
std::uint64_t footprintOf(std::uint64_t bytes) {
    constexpr std::uint64_t kBlock = budget::kArchiveBlockBytes;
    // Rounds up, then adds the extra block. If a block were 4096 bytes, 5000 bytes would take 8192
    // + 4096 = 12288, and an empty file still one block.
    return (bytes + kBlock - 1) / kBlock * kBlock + kBlock;
}

// The positions of the objects of cached lists by their "id", for the lists that a reply patches without an index.
// A list is looked at once for each reply, and again only when it is stored, changes its length or no longer holds
// what its positions say.
class ListPositions {
public:
    explicit ListPositions(CacheBase& cache) : cache_(cache) {}

    // Gives the positions of a list, rebuilding them when they are unknown or out of step. The
    // entry must be in the cache. The reference stays good until the key is forgotten.
    IdPositions& of(const std::string& key, int id) {
        const Json& list = cache_.get(key);
        auto known = lists_.find(key);
        // Only the first position of the id asked for is checked, as checking them all would mean
        // walking the list each time. Other changes must therefore be reported through replaced or
        // forget.
        if (known == lists_.end() || known->second.length() != list.size() || !holds(list, known->second, id)) {
            known = lists_.insert_or_assign(key, IdPositions(list)).first;
        }
        return known->second;
    }
    // After the element at `position` of a list, an object with the id `was`, became `now`.
    void replaced(const std::string& key, int position, int was, const Json& now) {
        // A list that was never looked at needs no note: its positions are built from the new
        // state when first asked for.
        if (const auto known = lists_.find(key); known != lists_.end()) known->second.replaced(position, was, now);
    }
    void forget(const std::string& key) { lists_.erase(key); }

private:
    static bool holds(const Json& list, const IdPositions& known, int id) {
        const int first = known.first(id);
        // An id without a position is accepted as absent, without a search of the list.
        return first < 0 || (list[first].isObject() && list[first]["id"].asInt() == id);
    }

    CacheBase& cache_;
    std::unordered_map<std::string, IdPositions> lists_;
};

}  // namespace

// Applies one element of a reply's "items" and announces it.
class Player::ItemApplier {
public:
    // Keeps references to the item and its data, so it must not outlive the reply. An item without
    // its own "gettime" takes the time of the reply, and one without "unavail" passes kKeepTime.
    ItemApplier(Player& player, ListPositions& lists, const Json& item, int64_t serverTime)
        : player_(player),
          lists_(lists),
          cache_(player.cacheGroup_),
          item_(item),
          data_(item["data"]),
          expire_(item["expire"].asInt64()),
          gettime_(item.has("gettime") ? item["gettime"].asInt64() : serverTime),
          unavail_(item.has("unavail") ? item["unavail"].asInt64() : CacheBase::kKeepTime) {}

    void apply();
    // The entry that the item writes; empty for one that only touches the times of others, or notes a pack.
    static std::string entryOf(const Json& item);

private:
    // ReplyCost looks up the same rows and keys, so that it weighs exactly the entries that would
    // be written.
    friend class Player::ReplyCost;

    // What the row's event carries: the whole item or only its "data".
    enum class Payload { Item, Data };

    // One kind of item: how it is applied, which entry it belongs to and what is announced
    // afterwards.
    struct Row {
        std::string_view type;
        void (ItemApplier::*apply)(const std::string& key);
        // The key is the type, or `keyPrefix` when given, followed by these members of the item.
        std::array<const char*, 3> ids = {};
        // Null for kinds that are applied without an event.
        const char* event = nullptr;
        Payload payload = Payload::Item;
        // Lets a patch name the list it changes: "stage_me" has the prefix "stages", so its key is
        // that of the stored list.
        const char* keyPrefix = nullptr;
    };
    static const Row* rowOf(std::string_view type);
    static std::string keyOf(const Row& row, const Json& item);

    void store(const std::string& key);
    void storeCategories(const std::string& key);
    void storeStages(const std::string& key);
    void storeMessages(const std::string& key);
    void storeTask(const std::string& key);
    void patchStageMe(const std::string& key);
    void replaceStage(const std::string& key);
    void patchCategoryMe(const std::string& key);
    void replaceCategory(const std::string& key);
    void mergeMistakeCategory(const std::string& key);
    void notePackage(const std::string& key);
    void expireOlderEntries(const std::string& key);
    void prolongEntries(const std::string& key);

    void patchMe(ElementIndex& index, int id);
    void replaceElement(ElementIndex& index, int id);
    int categoryId() const { return item_["category_id"].asInt(); }

    Player& player_;
    ListPositions& lists_;
    CacheBase& cache_;
    const Json& item_;
    const Json& data_;
    int64_t expire_;
    int64_t gettime_;
    int64_t unavail_;
};

// Returns null for a type not in the table. Such an item is stored under its "key", or under its
// type when it has none.
const Player::ItemApplier::Row* Player::ItemApplier::rowOf(std::string_view type) {
    using A = ItemApplier;
    using enum Payload;
    constexpr std::array kTextbook{"grade_id", "course_id", "version_id"};
    // Rows that do nothing but store still matter: for a type listed here the item's own "key" is
    // ignored, and the members named in `ids` build the entry's name.
    static constexpr Row kRows[] = {
        {"profile", &A::store, {}, "reset_profile", Data},
        {"messages", &A::storeMessages, {}, "reset_messages", Data},
        {"items", &A::store, {}, "reset_items", Data},
        {"clan", &A::store, {}, "reset_clan", Data},
        {"banji", &A::store, {}, "reset_banji", Data},
        {"top_players", &A::store, {}, "reset_top_players", Data},
        {"courses", &A::store, {"grade_id"}, "reset_courses"},
        {"categories", &A::storeCategories, kTextbook, "reset_categories"},
        {"stages", &A::storeStages, {"category_id"}, "reset_categories"},
        {"exercise", &A::store, {"stage_id"}, "reset_exercise"},
        {"m_courses", &A::store, {"grade_id"}, "reset_m_courses"},
        {"m_categories", &A::store, {"grade_id", "course_id"}, "reset_m_categories"},
        {"m_questions", &A::store, {"category_id", "page"}, "reset_m_questions"},
        {"revision", &A::store, {"category_id"}, "reset_revision"},
        {"stage_me", &A::patchStageMe, {"category_id"}, "reset_stage_me", Item, "stages"},
        {"stage", &A::replaceStage, {"category_id"}, "reset_stage", Item, "stages"},
        {"category_me", &A::patchCategoryMe, kTextbook, "reset_category_me", Item, "categories"},
        {"category", &A::replaceCategory, kTextbook, "reset_category", Item, "categories"},
        {"m_category", &A::mergeMistakeCategory, {"grade_id", "course_id"}, "reset_m_category", Item, "m_categories"},
        {"package", &A::notePackage, {}, "reset_package"},
        {"package_info", &A::store, {"category_id"}, "reset_package_info"},
        {"pocket", &A::store, {}, "reset_pocket"},
        {"task", &A::storeTask},
        {"gettime_refresh", &A::expireOlderEntries},
        {"refresh", &A::prolongEntries},
        {"homeworks", &A::store},
        {"homework", &A::store, {"id"}},
        {"navigation", &A::store, {"grade_id"}},
        {"product_cates", &A::storeCategories, {"product_id"}},
        {"diandu", &A::store, {"product_id"}},
        {"gem_order_result", &A::store, {"order_id"}},
        {"banjis", &A::store},
        {"goods", &A::store},
        {"mall_items", &A::store},
        {"shoping_guide", &A::store},
        {"pocket_open", &A::store},
        {"pocket_board", &A::store},
        {"pocket_history", &A::store},
        {"gem_order", &A::store},
        {"gem_products", &A::store},
        {"", &A::store},
    };
    const auto* row = std::ranges::find(kRows, type, &Row::type);
    return row == std::end(kRows) ? nullptr : row;
}

// Builds the entry's name in the order of `ids`, skipping unused places. A "stage_me" of category
// 12 gives "stages-12", and "categories" with grade 3, course 2 and version 1 gives
// "categories-3-2-1".
std::string Player::ItemApplier::keyOf(const Row& row, const Json& item) {
    std::string key(row.keyPrefix ? row.keyPrefix : row.type);
    for (const char* id : row.ids) {
        if (id) key += format("-%d", item[id].asInt());
    }
    return key;
}

// applyReply uses this name to match reads against later changes. An empty result means that the
// item is applied without that check.
std::string Player::ItemApplier::entryOf(const Json& item) {
    const Json& type = item["type"];
    if (!type.isString()) return {};
    const Row* row = rowOf(type.view());
    if (!row) return item["key"].asString(type.view());
    const bool writes = row->apply != &ItemApplier::notePackage && row->apply != &ItemApplier::expireOlderEntries &&
                        row->apply != &ItemApplier::prolongEntries;
    return writes ? keyOf(*row, item) : std::string();
}

// What applying a reply's items would write to the disk and copy into entries, found before any of them is applied,
// so that a reply is applied whole or not at all. Each entry that they store or change counts once, at the size that
// they leave it (a list that a merge copies into many of its elements grows by each copy), and every byte that they
// copy into an entry counts besides.
class Player::ReplyCost {
public:
    // A null cache means that no entry is known, so patches to lists already stored weigh nothing
    // and only data stored by the reply itself counts.
    explicit ReplyCost(CacheBase* cache) : cache_(cache) {}

    void add(const Json& item);
    // The entries' room on the disk.
    std::uint64_t written() const { return written_; }
    // Room on the disk and bytes copied together; costsTooMuch compares this sum with the
    // allowance.
    std::uint64_t total() const { return written_ + copied_; }

private:
    using A = ItemApplier;
    // An entry as it would stand after the items added so far. `value` points into the cache or
    // the reply and owns nothing.
    struct Entry {
        const Json* value = nullptr;  // null when absent
        std::uint64_t bytes = 0;
        // True once the entry's footprint is part of written_.
        bool written = false;
        // How many objects of the list hold each "id", once a merge needs it.
        std::optional<std::unordered_map<int, std::uint64_t>> ids;
    };

    Entry& entry(const std::string& key);
    void resize(Entry& entry, std::uint64_t bytes);
    void store(const std::string& key, const Json& data, std::uint64_t bytes);
    void copyInto(const std::string& key, std::uint64_t bytes);
    void merge(const std::string& key, int id, const Json& data, std::uint64_t bytes);

    CacheBase* cache_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t written_ = 0;
    std::uint64_t copied_ = 0;
};

Player::ReplyCost::Entry& Player::ReplyCost::entry(const std::string& key) {
    const auto [known, added] = entries_.try_emplace(key);
    // The cached size is measured only the first time a key is met; later calls go on from the
    // size the items have given it. A key that is absent or not writable keeps a null value, which
    // copyInto and merge pass over.
    if (added && cache_ && isWritable(key) && cache_->has(key)) {
        known->second.value = &cache_->get(key);
        known->second.bytes = textBytes(*known->second.value);
    }
    return known->second;
}

void Player::ReplyCost::resize(Entry& entry, std::uint64_t bytes) {
    // The old footprint is taken out before the size changes, so an entry changed ten times counts
    // once, at its last size.
    if (entry.written) written_ -= footprintOf(entry.bytes);
    entry.bytes = bytes;
    entry.written = true;
    written_ += footprintOf(bytes);
}

void Player::ReplyCost::store(const std::string& key, const Json& data, std::uint64_t bytes) {
    if (!isWritable(key)) return;
    Entry& stored = entry(key);
    stored.value = &data;
    // The counts belonged to the list just replaced; a later merge counts the new one.
    stored.ids.reset();
    resize(stored, bytes);
    copied_ += bytes;
}

void Player::ReplyCost::copyInto(const std::string& key, std::uint64_t bytes) {
    Entry& list = entry(key);
    if (!list.value) return;
    // What the new data replaces is not subtracted, so the estimate leans to the high side. With 0
    // bytes the entry still counts as written, at its present size.
    resize(list, list.bytes + bytes);
    copied_ += bytes;
}

// Follows mergeMistakeCategory, which copies the data into each element with this id: 100 bytes
// merged into 3 elements count as 300.
void Player::ReplyCost::merge(const std::string& key, int id, const Json& data, std::uint64_t bytes) {
    Entry& list = entry(key);
    if (!list.value) return;
    if (!list.ids) {
        list.ids.emplace();
        for (const Json& element : list.value->elements()) {
            if (element.isObject()) ++(*list.ids)[element["id"].asInt()];
        }
    }
    const auto holders = list.ids->find(id);
    // A count of 0 is left behind when an earlier merge gave the elements another id.
    if (holders == list.ids->end() || holders->second == 0) return;
    const std::uint64_t count = holders->second;
    resize(list, list.bytes + count * bytes);
    copied_ += count * bytes;
    // The merged elements take the id found in the data, and later items must see that. If 3
    // elements go from 7 to 9 and one already had 9, the next merge into 9 counts 4.
    if (data.has("id") && data["id"].asInt() != id) {
        // Cleared before the next statement, because inserting a new id may rehash the map and
        // make `holders` invalid.
        holders->second = 0;
        (*list.ids)[data["id"].asInt()] += count;
    }
}

// Weighs one item along the same branches as ItemApplier::apply, without changing the cache. Items
// must be added in the order of the reply, since a patch is measured against what earlier items
// stored.
void Player::ReplyCost::add(const Json& item) {
    const Json& type = item["type"];
    if (!type.isString()) return;
    const Json& data = item["data"];
    const std::uint64_t bytes = textBytes(data);
    const A::Row* row = A::rowOf(type.view());
    if (!row) return store(item["key"].asString(type.view()), data, bytes);

    const std::string key = A::keyOf(*row, item);
    const auto apply = row->apply;
    if (apply == &A::mergeMistakeCategory) return merge(key, item["category_id"].asInt(), data, bytes);
    // The data is copied into each named list, so a short item can cause many writes. A name given
    // twice counts once, as in patchCategoryMe.
    if (apply == &A::patchCategoryMe && item.has("udkeys")) {
        std::unordered_set<std::string> named;
        for (const Json& name : item["udkeys"].elements()) {
            if (named.insert(name.asString()).second) copyInto(name.asString(), bytes);
        }
        return;
    }
    if (apply == &A::patchStageMe || apply == &A::replaceStage || apply == &A::patchCategoryMe ||
        apply == &A::replaceCategory)
        return copyInto(key, bytes);
    // The data goes into the pack's record, which is not saved at this point, so it counts as
    // copied but not as written.
    if (apply == &A::notePackage) {
        copied_ += bytes;
        return;
    }
    if (apply == &A::expireOlderEntries) return copyInto("__attribute__", 0);
    if (apply == &A::prolongEntries) {
        // Only the times of these entries change, but each is saved again, so each counts at its
        // full size.
        for (const Json& name : data["keys"].elements()) {
            if (name.isString()) copyInto(name.asString(), 0);
        }
        return;
    }
    store(key, data, bytes);
}

// Applies the item and then sends its event, so listeners find the new data in the cache. An item
// of an unknown type is stored without an event. A listener may end the Player, so nothing here
// may use a member after the event.
void Player::ItemApplier::apply() {
    const Json& type = item_["type"];
    if (!type.isString()) return;
    const Row* row = rowOf(type.view());
    if (!row) return store(item_["key"].asString(type.view()));

    (this->*row->apply)(keyOf(*row, item_));
    if (row->event)
        VEventDispatcher::getInstance()->dispatchEvent(row->event, row->payload == Payload::Data ? data_ : item_);
}

void Player::ItemApplier::store(const std::string& key) {
    if (!isWritable(key)) return;
    // The new value goes in first. The positions and both indexes described the old list and are
    // renewed from what the cache now holds.
    cache_.setAndSave(key, data_, expire_, gettime_, unavail_);
    lists_.forget(key);
    player_.stageIndex_.refresh(key);
    player_.categoryIndex_.refresh(key);
}

void Player::ItemApplier::storeCategories(const std::string& key) {
    store(key);
    player_.categoryIndex_.index(key);
}

// Stores the list and then calls getCateStages for its effect, not its result; patchStageMe and
// replaceStage do the same before they use stageIndex_.
void Player::ItemApplier::storeStages(const std::string& key) {
    store(key);
    player_.getCateStages(categoryId());
}

// The stored inbox may show as unread what the user has read in the meantime, so the waiting views
// are put back before the event goes out.
void Player::ItemApplier::storeMessages(const std::string& key) {
    store(key);
    player_.keepWaitingReads();
}

void Player::ItemApplier::storeTask(const std::string& key) {
    // Both this test and the payload need the old task, so they come before the store. A first
    // task is no change; going from status 1 to 2 is one.
    const bool changed = cache_.has(key) && cache_.get(key)["status"].asInt() != data_["status"].asInt();
    Json payload{{"from_data", cache_.get(key)}};
    store(key);
    if (changed) VMessage::getInstance()->dispatch("task_change", std::move(payload));
}

// The key is not needed: stageIndex_ finds the list that holds the stage and saves it.
void Player::ItemApplier::patchStageMe(const std::string&) {
    player_.getCateStages(categoryId());
    patchMe(player_.stageIndex_, item_["stage_id"].asInt());
}

void Player::ItemApplier::replaceStage(const std::string&) {
    player_.getCateStages(categoryId());
    replaceElement(player_.stageIndex_, item_["stage_id"].asInt());
}

// Gives a category a new "me". Without "udkeys" the item's own list is patched through the index;
// with it, each named list is patched directly and the item's own key is left out.
void Player::ItemApplier::patchCategoryMe(const std::string& key) {
    if (!item_.has("udkeys")) {
        player_.categoryIndex_.index(key);
        return patchMe(player_.categoryIndex_, categoryId());
    }
    // A list named again has its "me" already.
    std::unordered_set<std::string> named;
    for (const Json& name : item_["udkeys"].elements()) {
        const std::string listKey = name.asString();
        // Names that are repeated, not writable or not cached are passed over, and the rest are
        // still patched.
        if (!named.insert(listKey).second || !isWritable(listKey) || !cache_.has(listKey)) continue;
        const int first = lists_.of(listKey, categoryId()).first(categoryId());
        if (first < 0) continue;
        cache_.get(listKey).elements()[first].SetMember("me", data_);
        cache_.save(listKey);
        // The element was changed without going through the indexes, so both are told which one it
        // was.
        player_.stageIndex_.edited(listKey, first);
        player_.categoryIndex_.edited(listKey, first);
    }
}

// The list must be indexed before the category can be found in it and replaced.
void Player::ItemApplier::replaceCategory(const std::string& key) {
    player_.categoryIndex_.index(key);
    replaceElement(player_.categoryIndex_, categoryId());
}

void Player::ItemApplier::patchMe(ElementIndex& index, int id) {
    // An id that the index does not know is skipped without an error, so a patch never adds an
    // element.
    Json* element = index.find(id);
    if (!element) return;
    element->SetMember("me", data_);
    index.save(id);
}

void Player::ItemApplier::replaceElement(ElementIndex& index, int id) {
    // The new data may carry another id, so the positions of the list are corrected along with the
    // index. Nothing is noted when no element was replaced.
    if (const auto place = index.replace(id, data_)) lists_.replaced(place->key, place->position, id, data_);
}

void Player::ItemApplier::mergeMistakeCategory(const std::string& key) {
    IdPositions& positions = lists_.of(key, categoryId());
    // A list can hold the same id more than once, and each of these elements gets the data. The
    // repeated save costs one write, because applyReply holds saves until the last item.
    for (const int position : positions.all(categoryId())) {
        cache_.get(key).elements()[position].SetMembers(data_);
        cache_.save(key);
    }
    // Done after the loop, which still walks the positions of the old id.
    if (data_.has("id")) positions.renumber(categoryId(), data_["id"].asInt());
}

// The record is saved with the pack's next change of status.
void Player::ItemApplier::notePackage(const std::string&) {
    player_.packageRecord(categoryId()).SetMember("orign", data_);
}

void Player::ItemApplier::expireOlderEntries(const std::string&) {
    cache_.setGettimeRefresh(data_["timestamp"].asInt64());
}

void Player::ItemApplier::prolongEntries(const std::string&) {
    for (const Json& name : data_["keys"].elements()) {
        const std::string key = name.asString();
        if (name.isString() && isWritable(key) && cache_.has(key)) {
            // The entry's data stays as it is: "expire" and "unavail" come from the item, and
            // kKeepTime is passed for the time it was fetched.
            cache_.setTimesAndSave(key, expire_, CacheBase::kKeepTime, unavail_);
        }
    }
}

bool Player::endsLogin(const Json& reply) {
    const Json& data = reply["data"];
    // A reply that does not mention a user_id leaves the login alone; only one that gives an id
    // below 1 ends it.
    return reply["errcode"].asInt() == kLoginExpired || (data.has("user_id") && data["user_id"].asInt() < 1);
}

bool Player::costsTooMuch(const Json& reply, CacheBase* group) {
    // The allowance grows with the reply, above a fixed least amount. This stops a short reply
    // from causing far more writing than its own length, for example by one item patched into many
    // lists.
    const std::uint64_t allowed = budget::kReplyLeastWriteBytes + budget::kReplyWritePerByte * textBytes(reply);
    ReplyCost cost(group);
    for (const Json& item : reply["data"]["items"].elements()) {
        cost.add(item);
        // Tested after each item, so that a reply over its allowance is given up early.
        if (cost.total() > allowed) return true;
    }
    // When the free space cannot be told, `room` is empty and only the allowance decides. Without
    // a group the shared Cache is asked.
    const auto room = (group ? *group : static_cast<CacheBase&>(*Cache::getInstance())).freeBytes();
    // One that writes nothing needs no room.
    return room && cost.written() > 0 && cost.written() + budget::kReplyDiskReserve > *room;
}

bool Player::refusesLoginReply(const Json& reply) {
    return costsTooMuch(reply, nullptr);
}

// False only when the reply ended the login. A reply refused for its cost also gives true, so this
// result does not say that the data was stored.
bool Player::dealServerData(const Json& reply) {
    return applyReply(reply) != Applied::LoggedOut;
}

// Applies a reply in a fixed order: server time, login, cost, then the items. The server time is
// taken even from a reply that is then refused, but the timestamp is not. `Whole` can also mean
// that some items were skipped as overtaken; their entries are then listed in `overtaken`.
Player::Applied Player::applyReply(const Json& reply, Answering answering, uint64_t sentAs,
                                   std::vector<std::string>* overtaken) {
    const Json& data = reply["data"];
    const Json& items = data["items"];
    const Json& serverTime = reply["servertime"];
    if (serverTime.isInt64()) Client::setServerTime(serverTime.asInt64());
    if (endsLogin(reply)) {
        Client::getInstance()->forceLogout();
        return Applied::LoggedOut;
    }
    if (costsTooMuch(reply, &cacheGroup_)) return Applied::Refused;
    if (data["timestamp"].isString()) setRuntime("timestamp", data["timestamp"]);

    // Each entry that the items change is written once, after the last of them, or as the Player goes.
    const std::weak_ptr<void> alive = lifetime_;
    // Lists are looked at once: the items change their elements in place.
    ListPositions lists(cacheGroup_);
    // Saves and index rows are held for the whole loop and released below, so an item that returns
    // early from its own method does not upset the pairing.
    cacheGroup_.holdSaves();
    stageIndex_.keepRows();
    categoryIndex_.keepRows();
    // Marks the entry of the item, or tells whether it would undo a change of which the read knew nothing.
    const auto applies = [&](const Json& item) {
        const std::string entry = answering == Answering::Other ? std::string() : ItemApplier::entryOf(item);
        if (entry.empty()) return true;
        if (answering == Answering::Change) {
            uint64_t& changedBy = changedBy_[entry];
            // Answers can arrive out of order, so the highest number is kept and an older change
            // cannot lower it.
            changedBy = std::max(changedBy, sentAs);
            return true;
        }
        const auto changed = changedBy_.find(entry);
        // A read applies when it was sent no earlier than the last known change of the entry. If a
        // change sent as 7 was answered first, a read sent as 5 is skipped, while one sent as 8
        // applies.
        if (changed == changedBy_.end() || changed->second <= sentAs) return true;
        if (overtaken) overtaken->push_back(entry);
        return false;
    };
    for (const Json& item : items.elements()) {
        if (!applies(item)) continue;
        ItemApplier(*this, lists, item, serverTime.asInt64()).apply();
        // An event of the item may have destroyed this Player. The local weak pointer can still
        // tell, and the return avoids touching any member again, including the releases below.
        if (alive.expired()) return Applied::LoggedOut;
    }
    stageIndex_.dropKeptRows();
    categoryIndex_.dropKeptRows();
    cacheGroup_.releaseSaves();
    return Applied::Whole;
}

}  // namespace qm
