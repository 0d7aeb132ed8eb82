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
    groups_.erase(name);
}

void Cache::removeGroup(const std::string& name) {
    releaseGroup(name);
    files::remove(groupDirectory(name));
}

void Cache::removeGroupExceptLogQueue(const std::string& name) {
    releaseGroup(name);
    std::error_code error;
    std::vector<std::string> doomed;
    for (std::filesystem::directory_iterator file(groupDirectory(name), error), end; file != end;
         file.increment(error)) {
        const auto& path = file->path();
        if (path.extension() != kFileSuffix || !isLogQueueEntry(path.stem())) doomed.push_back(path);
    }
    for (const auto& path : doomed) files::remove(path);
}

}  // namespace qm
