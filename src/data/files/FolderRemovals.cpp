#include "data/files/FolderRemovals.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/Text.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

constexpr int kMostNameTries = 100;

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The names that this process gives what it moves aside begin so.
std::string ownPrefix() {
    return format("%d-", getpid());
}

}  // namespace

void FolderRemovals::useFolder(const std::string& aside) {
    aside_ = aside;
    files::makeDirectories(aside_);
    // Each is renamed first, so that no other removal of this process takes it on as well.
    std::error_code error;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(aside_, error)) {
        if (!entry.path().filename().string().starts_with(ownPrefix())) left.push_back(entry.path());
    }
    for (const auto& path : left) remove(path);
}

void FolderRemovals::remove(const std::string& path) {
    if (!exists(path)) return;
    static unsigned counter = 0;
    for (int tries = 0; tries < kMostNameTries && !aside_.empty() && files::makeDirectories(aside_); ++tries) {
        const std::string moved = aside_ + ownPrefix() + std::to_string(++counter);
        if (std::rename(path.c_str(), moved.c_str()) == 0) return start(moved);
        // Else a name that an earlier run left, or another disk.
        if (errno != EEXIST && errno != ENOTEMPTY) break;
    }
    files::remove(path);
}

void FolderRemovals::start(const std::string& path) {
    const auto removal = std::make_shared<Removal>();
    removal->path = path;
    removals_.push_back(removal);
    std::thread([removal] {
        files::remove(removal->path);
        removal->done.store(true, std::memory_order_release);
    }).detach();
}

bool FolderRemovals::isIdle() const {
    return std::ranges::all_of(removals_, &Removal::isOver);
}

void FolderRemovals::collect() {
    std::erase_if(removals_, &Removal::isOver);
}

}  // namespace qm
