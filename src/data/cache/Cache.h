#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "data/cache/CacheBase.h"
#include "engine/core/Singleton.h"

namespace qm {

// One user's directory below the root cache.
class CacheGroup : public CacheBase {
public:
    using CacheBase::CacheBase;
};

// The root of the JSON cache, "ncache/": the device-wide entries and a group for each user.
class Cache : public CacheBase, public Singleton<Cache> {
public:
    Cache();

    static std::string userGroupName(int userId) { return "u_" + std::to_string(userId); }

    // The group of that name, opened on first use. It lives until it is released or removed.
    CacheBase* createGroup(const std::string& name);
    bool hasGroup(const std::string& name) const;

    // Forgets the group's entries in memory, but for records that the disk has no room for; its files stay.
    void releaseGroup(const std::string& name);
    // Releases the group and deletes its files.
    void removeGroup(const std::string& name);
    // The same, but the records that wait to be sent stay for that user's next sync.
    void removeGroupExceptLogQueue(const std::string& name);

private:
    std::string groupDirectory(const std::string& name) const { return directory() + name + "/"; }

    std::unordered_map<std::string, std::unique_ptr<CacheGroup>> groups_;
};

}  // namespace qm
