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

// Each is renamed first, so that no later sweep of this process takes it on as well.
void FolderRemovals::sweep(const std::string& aside) {
    files::makeDirectories(aside);
    std::error_code error;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(aside, error)) {
        if (!entry.path().filename().string().starts_with(ownPrefix())) left.push_back(entry.path());
    }
    for (const auto& path : left) remove(path, aside);
}

void FolderRemovals::remove(const std::string& path, const std::string& aside) {
    if (!exists(path)) return;
    for (int tries = 0; tries < kMostNameTries && files::makeDirectories(aside); ++tries) {
        const std::string moved = aside + ownPrefix() + std::to_string(++moved_);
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
