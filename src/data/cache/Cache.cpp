/*
 * Opens the root cache and keeps one CacheGroup for each name in groups_. Callers that ask for the
 * same name share one object. Releasing it relies on the destructor of CacheBase to write what
 * still waits.
 */
#include "data/cache/Cache.h"

#include <filesystem>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"

namespace qm {

Cache::Cache() : CacheBase(FileUtils::getInstance()->writablePath() + "ncache/") {}

CacheBase* Cache::createGroup(const std::string& name) {
    auto& group = groups_[name];
    if (!group) group = std::make_unique<CacheGroup>(groupDirectory(name));
    return group.get();
}

bool Cache::hasGroup(const std::string& name) const {
    return files::isDirectory(groupDirectory(name));
}

void Cache::releaseGroup(const std::string& name) {
    const auto group = groups_.find(name);
    if (group == groups_.end()) return;
    if (group->second->saveLogQueue()) {
        groups_.erase(group);
    } else {
        group->second->unloadAllButLogQueue();
    }
}

void Cache::removeGroup(const std::string& name) {
    // Erasing runs the destructor, which may write held entries, so the files are deleted only
    // afterwards.
    groups_.erase(name);
    files::remove(groupDirectory(name));
}

void Cache::removeGroupExceptLogQueue(const std::string& name) {
    std::error_code error;
    // Collected first, because it is unspecified whether a directory walk notices files deleted
    // during it.
    std::vector<std::string> doomed;
    for (std::filesystem::directory_iterator file(groupDirectory(name), error), end; file != end;
         file.increment(error)) {
        const auto& path = file->path();
        if (path.extension() != kFileSuffix || !isLogQueueEntry(path.stem())) doomed.push_back(path);
    }
    for (const auto& path : doomed) files::remove(path);
    releaseGroup(name);
}

}  // namespace qm
