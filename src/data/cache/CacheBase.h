#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "base/Json.h"

namespace qm {

// A directory of JSON entries, one file each, held in memory once read. Times are whole seconds of
// the server clock. A name that holds "/" is refused: it reads as absent and is never stored.
class CacheBase {
public:
    // As a time argument: keep the entry's current time.
    static constexpr int64_t kKeepTime = -1;
    // As `expire` of setAndSave: the entry lives in memory only.
    static constexpr int64_t kMemoryOnly = -100;

    // `directory` ends in "/" and is created when missing.
    explicit CacheBase(std::string directory);
    ~CacheBase();
    CacheBase(const CacheBase&) = delete;
    CacheBase& operator=(const CacheBase&) = delete;

    // The entry's value, null when absent. It may be changed in place and then saved. The reference
    // lasts until the entry is removed; references into the value last until it is set again.
    Json& get(const std::string& name);

    // The entry is on disk and not past its "unavail" time.
    bool has(const std::string& name);
    // The entry is absent, past its "expire" time or older than the directory's refresh stamp.
    bool isExpired(const std::string& name);
    bool hasLoaded(const std::string& name) const { return items_.contains(name); }

    Json& set(const std::string& name, Json value, int64_t expire = kKeepTime, int64_t gettime = kKeepTime,
              int64_t unavail = kKeepTime);
    Json& setAndSave(const std::string& name, Json value, int64_t expire = kKeepTime, int64_t gettime = kKeepTime,
                     int64_t unavail = kKeepTime);

    // The times alone. These have names of their own because an integer is a Json value too.
    void setTimes(const std::string& name, int64_t expire, int64_t gettime, int64_t unavail);
    void setTimesAndSave(const std::string& name, int64_t expire, int64_t gettime, int64_t unavail);

    // Replaces the file atomically. The log queue and "runtime" are also flushed to the disk.
    void save(const std::string& name);
    // Until as many `releaseSaves`, or `saveHeld`, other entries than the log queue are saved once each, however
    // often they are saved meanwhile: one reply may change one entry many times. What is written is what was last
    // stored to be saved, also when a memory-only value has taken its place since.
    void holdSaves() { ++holds_; }
    void releaseSaves();
    void saveHeld();
    void remove(const std::string& name);

    // What a full disk refused of the log queue is tried again with every later save or removal, at
    // the end, and here. True when all of it is on disk.
    bool saveLogQueue();
    // Forgets every other entry in memory.
    void unloadAllButLogQueue();

    // What the disk of the directory has room for, in bytes; nothing when it cannot be read.
    std::optional<std::uint64_t> freeBytes() const;

    // From now on every entry fetched before `stamp` counts as expired.
    void setGettimeRefresh(int64_t stamp);

    static bool isValidName(const std::string& name);
    // "loginfo", the batches "log0", "log1", ... and "loground": the records that wait to be sent.
    static bool isLogQueueEntry(const std::string& name);

protected:
    static constexpr std::string_view kFileSuffix = ".cache";

    const std::string& directory() const { return directory_; }

private:
    struct CacheItem {
        Json data;
        int64_t expire = -1;   // stale after this time
        int64_t mtime = -1;    // part of the file format only
        int64_t gettime = -1;  // when the service produced it
        int64_t unavail = -1;  // unusable after this time; negative is never

        bool isAvailable() const;
    };

    std::string pathOf(const std::string& name) const;
    CacheItem& load(const std::string& name);
    bool hasFile(const std::string& name);
    bool write(const std::string& name, const CacheItem& item);

    std::string directory_;
    std::unordered_map<std::string, CacheItem> items_;
    // Whether each entry looked for has a file: a reply may name an absent entry many times.
    std::unordered_map<std::string, bool> onDisk_;
    std::set<std::string> unsaved_;  // of the log queue
    int holds_ = 0;
    std::set<std::string> held_;  // saved while held, and not yet written
    // What a held entry was saved with, where a memory-only value has replaced it since.
    std::unordered_map<std::string, CacheItem> heldDurable_;
    Json refused_;  // stands in for the value of a refused name
};

}  // namespace qm
