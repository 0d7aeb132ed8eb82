/*
 * Reads entries from their files on first use, answers from items_ afterwards and writes them back
 * as one JSON object with times and value. load fills an entry, set and setTimes change it in
 * memory, and save writes it, puts it off while saves are held, or queues it in unsaved_ if it
 * belongs to the log queue. Queue entries leave unsaved_ only once the disk has taken them.
 * onDisk_ remembers which files exist and must follow each write and removal.
 */
#include "data/cache/CacheBase.h"

#include <sys/statvfs.h>

#include "data/Client.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

constexpr const char* kAttributes = "__attribute__";
constexpr const char* kRefreshStamp = "gettime_refresh";
constexpr const char* kLogInfo = "loginfo";

// What cannot be fetched again must also survive a flat battery.
files::Durability durabilityOf(const std::string& name) {
    return name == "runtime" || CacheBase::isLogQueueEntry(name) ? files::Durability::Flushed
                                                                 : files::Durability::Buffered;
}

}  // namespace

bool CacheBase::CacheItem::isAvailable() const {
    // The limit itself still counts as usable: with unavail 100 the entry is there at 100 and gone
    // at 101.
    return unavail < 0 || unavail >= Client::serverTime();
}

CacheBase::CacheBase(std::string directory) : directory_(std::move(directory)) {
    if (!files::isFile(pathOf(kAttributes))) setAndSave(kAttributes, {{kRefreshStamp, 0}});
}

CacheBase::~CacheBase() {
    saveHeld();
    saveLogQueue();
}

// Behind a NUL the system would not see the suffix.
bool CacheBase::isValidName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool CacheBase::isLogQueueEntry(const std::string& name) {
    constexpr std::string_view kBatch = "log";
    // "log12" is a batch, while "log" has no number and "log1a" has a letter after it.
    const bool isBatch = name.starts_with(kBatch) && name != kBatch &&
                         name.find_first_not_of("0123456789", kBatch.size()) == std::string::npos;
    return isBatch || name == kLogInfo || name == "loground";
}

std::string CacheBase::pathOf(const std::string& name) const {
    return directory_ + name + std::string(kFileSuffix);
}

CacheBase::CacheItem& CacheBase::load(const std::string& name) {
    CacheItem& item = items_[name];
    // A held entry is not read even when its value is null, since its file is older than what
    // memory holds.
    if (!item.data.isNull() || held_.contains(name) || !hasFile(name)) return item;
    const auto text = files::read(pathOf(name));
    if (!text) return item;

    Json file = Json::parse(*text);
    // A file without both keys is a bare value: the whole of it becomes the data, and the times
    // keep their defaults.
    if (!file.has("expire") || !file.has("data")) {
        item.data = std::move(file);
        return item;
    }
    item.expire = file["expire"].asInt64();
    item.gettime = file.has("gettime") ? file["gettime"].asInt64() : -1;
    if (file.has("unavail")) item.unavail = file["unavail"].asInt64();
    // The value goes in first: the clock reads the entry "runtime", which may be this very one.
    item.data = std::move(file.at("data"));
    if (!item.data.isNull() && !item.isAvailable()) item.data = nullptr;
    return item;
}

bool CacheBase::hasFile(const std::string& name) {
    const auto known = onDisk_.find(name);
    if (known != onDisk_.end()) return known->second;
    return onDisk_[name] = files::isFile(pathOf(name));
}

Json& CacheBase::get(const std::string& name) {
    // Set to null anew at each refusal, so what a caller wrote into it does not show up in the
    // next one.
    return isValidName(name) ? load(name).data : (refused_ = nullptr);
}

bool CacheBase::has(const std::string& name) {
    return isValidName(name) && (held_.contains(name) || hasFile(name)) && load(name).isAvailable();
}

bool CacheBase::isExpired(const std::string& name) {
    if (!has(name)) return true;
    const CacheItem& item = items_[name];
    // The entry keeps its place while get may add the attributes, as unordered_map preserves
    // references when it grows. A gettime left at -1 is below even the first stamp of 0, so such
    // an entry counts as expired.
    return item.expire < Client::serverTime() || item.gettime < get(kAttributes)[kRefreshStamp].asInt64();
}

Json& CacheBase::set(const std::string& name, Json value, int64_t expire, int64_t gettime, int64_t unavail) {
    if (!isValidName(name)) return get(name);
    // Comes before the value, because it may load the file: kKeepTime then keeps the times stored
    // there, and the new value replaces the loaded one.
    setTimes(name, expire, gettime, unavail);
    return items_[name].data = std::move(value);
}

Json& CacheBase::setAndSave(const std::string& name, Json value, int64_t expire, int64_t gettime, int64_t unavail) {
    // Sets the saved value aside before a memory-only one covers it, and only the first time. If A
    // is saved while held and B and then C follow in memory only, the file still gets A.
    if (expire == kMemoryOnly && held_.contains(name) && !heldDurable_.contains(name)) {
        heldDurable_.emplace(name, std::move(items_[name]));
    }
    Json& stored = set(name, std::move(value), expire, gettime, unavail);
    if (expire != kMemoryOnly) save(name);
    return stored;
}

void CacheBase::setTimes(const std::string& name, int64_t expire, int64_t gettime, int64_t unavail) {
    if (!isValidName(name)) return;
    CacheItem& item = hasLoaded(name) ? items_[name] : load(name);
    if (expire != kKeepTime) item.expire = expire;
    if (gettime != kKeepTime) item.gettime = gettime;
    if (unavail != kKeepTime) item.unavail = unavail;
}

void CacheBase::setTimesAndSave(const std::string& name, int64_t expire, int64_t gettime, int64_t unavail) {
    setTimes(name, expire, gettime, unavail);
    save(name);
}

void CacheBase::save(const std::string& name) {
    const auto found = items_.find(name);
    if (found == items_.end()) return;
    if (holds_ > 0 && !isLogQueueEntry(name)) {
        held_.insert(name);
        // This save is newer than the value set aside, so that one must not be written any more.
        heldDurable_.erase(name);
        return;
    }
    if (isLogQueueEntry(name)) {
        unsaved_.insert(name);
    } else {
        write(name, found->second);
    }
    saveLogQueue();
}

void CacheBase::releaseSaves() {
    if (holds_ > 0 && --holds_ == 0) saveHeld();
}

void CacheBase::saveHeld() {
    // Ended first, or save would put the same names back into held_ instead of writing them.
    holds_ = 0;
    const auto durable = std::exchange(heldDurable_, {});
    for (const std::string& name : std::exchange(held_, {})) {
        const auto replaced = durable.find(name);
        if (replaced == durable.end()) {
            save(name);
        } else {
            write(name, replaced->second);
        }
    }
}

// Nothing is written before what it relies on: first "loginfo", which says where to look for batches, then the
// batches, and last "loground", which may hold a record that a batch has just taken over.
bool CacheBase::saveLogQueue() {
    while (!unsaved_.empty()) {
        // The set sorts "log10" and "log9" before "loginfo", and that before "loground". So only
        // "loginfo" has to be picked by name to get the required order.
        const std::string name = unsaved_.contains(kLogInfo) ? kLogInfo : *unsaved_.begin();
        const CacheItem& item = items_[name];
        // An empty object needs no file, and removing one needs no room.
        if (item.data == Json::object()) {
            if (!files::remove(pathOf(name))) return false;
            onDisk_[name] = false;
        } else if (!write(name, item)) {
            // Stops here with the name still queued, so that no later entry gets to the disk ahead
            // of it.
            return false;
        }
        unsaved_.erase(name);
    }
    return true;
}

bool CacheBase::write(const std::string& name, const CacheItem& item) {
    // Spliced as text, which spares a deep copy of the value.
    std::string text =
        Json{{"mtime", item.mtime}, {"expire", item.expire}, {"gettime", item.gettime}, {"unavail", item.unavail}}
            .dump();
    // Takes off the closing brace, so that {"mtime":-1} with the value 5 would become
    // {"mtime":-1,"data":5}.
    text.pop_back();
    text += ",\"data\":" + item.data.dump() + "}";
    if (!files::writeAtomically(pathOf(name), text, durabilityOf(name))) return false;
    onDisk_[name] = true;
    return true;
}

void CacheBase::remove(const std::string& name) {
    if (!isValidName(name)) return;
    if (files::remove(pathOf(name))) {
        onDisk_[name] = false;
    } else {
        // After a failed removal it is unknown whether the file is there, so the next look asks
        // the disk again.
        onDisk_.erase(name);
    }
    items_.erase(name);
    unsaved_.erase(name);
    held_.erase(name);
    heldDurable_.erase(name);
    // The removal may have made room for records that were refused before.
    saveLogQueue();
}

void CacheBase::unloadAllButLogQueue() {
    // Must come before the entries are dropped, since save finds its value in items_.
    saveHeld();
    // The files may have gone with the rest of the group.
    onDisk_.clear();
    std::erase_if(items_, [](const auto& item) { return !isLogQueueEntry(item.first); });
}

std::optional<std::uint64_t> CacheBase::freeBytes() const {
    struct statvfs space {};
    if (statvfs(directory_.c_str(), &space) != 0) return std::nullopt;
    // Widened before multiplying: 2,000,000 blocks of 4096 bytes are 8,192,000,000, more than 32
    // bits hold.
    return std::uint64_t{space.f_bavail} * space.f_frsize;
}

void CacheBase::setGettimeRefresh(int64_t stamp) {
    get(kAttributes).at(kRefreshStamp) = stamp;
    save(kAttributes);
}

}  // namespace qm
