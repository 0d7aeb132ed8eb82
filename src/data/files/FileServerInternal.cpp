// Paths, look-ups and single transfers. Groups are in FileServerGroups.cpp.

#include "data/files/FileServerInternal.h"

#include <algorithm>
#include <filesystem>

#include "base/Deployment.h"
#include "base/Digest.h"
#include "base/SafePath.h"
#include "data/files/FolderRemovals.h"
#include "engine/io/Files.h"
#include "net/VDataRequest.h"

namespace qm {
namespace {

// Walks back over letters and digits and accepts them only behind a dot: "x/a.png" gives ".png",
// while "a.png?v=1" stops at "=" and gives nothing.
std::string extensionOf(const std::string& url) {
    const auto isAlphanumeric = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    const auto last = std::find_if_not(url.rbegin(), url.rend(), isAlphanumeric);
    return last != url.rend() && *last == '.' ? std::string(last.base() - 1, url.end()) : std::string();
}

// Returns true for a failure too: it tells the caller that the callback has already run, not that
// the file is there.
bool answerAtOnce(const DownloadCallback& callback, bool ok, const std::string& path) {
    if (callback) callback(ok, path);
    return true;
}

}  // namespace

FileServerInternal::FileServerInternal()
    : pump_("file_server_shedule", {}, [this] {
          // The unpacking threads only set flags, and their results are acted on here. Dropping
          // waiters likewise leaves a transfer listed until the second step cancels it.
          deliverUnzipped();
          dropUnwantedTransfers();
          if (auto* removals = FolderRemovals::existingInstance()) removals->collect();
      }) {}

FileServerInternal::~FileServerInternal() {
    // The delivery callbacks hold `this`, so the tasks still on their way are marked as cancelled
    // before the object goes.
    dropEverything();
}

std::string FileServerInternal::fixUrl(const std::string& url) {
    return url.starts_with('/') ? Deployment::current().siteOrigin + url : url;
}

// The digest is taken of the completed URL, so "/a.png" and the same address with the site's
// origin share one file.
std::string FileServerInternal::urlToFilename(const std::string& url) {
    const std::string fixed = fixUrl(url);
    return MD5(fixed).toStr() + extensionOf(fixed);
}

void FileServerInternal::setRootDirector(const std::string& root, const std::string& storageType) {
    root_ = root;
    storageType_ = storageType;
    // Needs root_, which getGroupPath reads. It also brings the folders back after removeAllData,
    // whose overrides choose the root again.
    files::makeDirectories(getGroupPath(""));
    // parent_path only strips the final slash: "x/download/" gives "x/download.removing/". That
    // lies beside the root and not in it, so removing the root does not take this folder along.
    removalFolder_ = std::filesystem::path(root_).parent_path().string() + ".removing/";
    FolderRemovals::getInstance()->sweep(removalFolder_);
}

// A refused name gives an empty path, which callers must check before they append to it.
std::string FileServerInternal::getGroupPath(const std::string& group) const {
    if (group.empty()) return root_ + "_default_/";
    return isSafeRelativePath(group) ? root_ + group + "/" : std::string();
}

// Empty when a name is refused.
std::string FileServerInternal::pathFor(const std::string& url, const std::string& group,
                                        const std::string& filename) const {
    const std::string directory = getGroupPath(group);
    const std::string name = filename.empty() ? urlToFilename(url) : filename;
    return !directory.empty() && isSafeRelativePath(name) ? directory + name : std::string();
}

std::string FileServerInternal::getFile(const std::string& url, const std::string& group,
                                        const std::string& filename) const {
    // Only the default group falls back on the search directories. A named group finds files in
    // its own folder alone.
    if (group.empty()) return getFileByName(filename.empty() ? urlToFilename(url) : filename);
    const std::string path = pathFor(url, group, filename);
    return files::isFile(path) ? path : std::string();
}

std::string FileServerInternal::getFileByName(const std::string& name) const {
    if (!isSafeRelativePath(name)) return {};
    // The default folder wins over the search directories, which are then tried in their listed
    // order.
    if (std::string path = getGroupPath("") + name; files::isFile(path)) return path;
    for (const auto& directory : searchDirectories_) {
        if (files::isFile(directory + name)) return directory + name;
    }
    return {};
}

void FileServerInternal::addSearchPath(const std::string& subPath, bool first) {
    const std::string directory = getGroupPath(subPath);
    // A directory that is already listed keeps its place, even when it is added again with
    // `first`.
    if (directory.empty() || std::ranges::count(searchDirectories_, directory) > 0) return;
    searchDirectories_.insert(first ? searchDirectories_.begin() : searchDirectories_.end(), directory);
}

void FileServerInternal::removeSearchPath(const std::string& subPath) {
    std::erase(searchDirectories_, getGroupPath(subPath));
}

// Returns true when the callback has run already, and false when it waits for a transfer. `force`
// skips the look for a present file, yet still joins a transfer that is fetching the same URL to
// the same path.
bool FileServerInternal::download(const std::string& url, DownloadCallback callback, const void* owner, bool force) {
    // A waiter of a file that is known to be missing joins its transfer by the URL alone: no digest of the URL and
    // no look at the disk, so that many pictures of one URL come and go at the cost of a few map operations.
    auto* joined = force ? nullptr : fetchingMissing(fixUrl(url));
    if (!joined) {
        if (const std::string present = force ? std::string() : getFile(url); !present.empty())
            return answerAtOnce(callback, true, present);
    }
    auto& transfer = joined ? *joined : joinTransfer(url, pathFor(url, "", ""), {});
    // The disk has just been searched in vain, or the joined transfer was marked before. Later
    // callers can then skip that search.
    if (!force) transfer.missing = true;
    // Callers without an owner are strangers to each other, so none replaces another.
    if (owner) dropWaiters(transfer, owner);
    addWaiter(transfer, owner, std::move(callback));
    return false;
}

bool FileServerInternal::downloadFile(const std::string& url, DownloadCallback callback, const void* owner,
                                      const std::string& group, const std::string& filename, bool mayBeEmpty) {
    const std::string path = pathFor(url, group, filename);
    if (path.empty()) return answerAtOnce(callback, false, path);
    if (const std::string present = getFile(url, group, filename); !present.empty())
        return answerAtOnce(callback, true, present);

    // Unlike in download, the owner's earlier waiters stay. A group waits for its files under one
    // owner, and a file listed twice must answer twice for the count of finished files to reach
    // fileCount.
    addWaiter(joinTransfer(url, path, {.large = true, .mayBeEmpty = mayBeEmpty}), owner, std::move(callback));
    return false;
}

FileServerInternal::DownloadCallbackContext& FileServerInternal::joinTransfer(const std::string& url,
                                                                              const std::string& localPath,
                                                                              TransferKind kind) {
    const std::string fixed = fixUrl(url);
    // Whoever starts the transfer decides its kind; a caller that joins it has no say in that.
    if (auto* fetching = findFetching(fixed, localPath)) return *fetching;
    files::makeDirectories(std::filesystem::path(localPath).parent_path());
    // The address of this element goes into transfersOfUrl_, the keys of waitersOf_ and the
    // delivery callback, so it must not move while the transfer is listed.
    auto& transfer = transfers_.emplace_back(DownloadCallbackContext{.url = fixed, .localPath = localPath});
    transfer.listed = std::prev(transfers_.end());
    transfersOfUrl_.emplace(fixed, &transfer);
    const auto onDelivery = [this, &transfer](VDataRequestTask*) { deliver(transfer); };
    auto* queue = VDataRequest::getInstance();
    transfer.task = kind.large ? queue->downloadFile(fixed, localPath, onDelivery, this)
                               : queue->download(fixed, localPath, onDelivery, this);
    transfer.task->mayBeEmpty = kind.mayBeEmpty;
    return transfer;
}

FileServerInternal::DownloadCallbackContext* FileServerInternal::findFetching(const std::string& fixed,
                                                                              const std::string& localPath) const {
    const auto [first, last] = transfersOfUrl_.equal_range(fixed);
    // One URL may be on its way to several paths at once, so the URL alone does not settle which
    // transfer is meant.
    const auto found =
        std::find_if(first, last, [&](const auto& entry) { return entry.second->isFetching(fixed, localPath); });
    return found == last ? nullptr : found->second;
}

// The URL is enough here, because `missing` is set only by download, whose path follows from the
// URL.
FileServerInternal::DownloadCallbackContext* FileServerInternal::fetchingMissing(const std::string& fixed) const {
    const auto [first, last] = transfersOfUrl_.equal_range(fixed);
    const auto found =
        std::find_if(first, last, [](const auto& entry) { return entry.second->missing && !entry.second->delivering; });
    return found == last ? nullptr : found->second;
}

void FileServerInternal::addWaiter(DownloadCallbackContext& transfer, const void* owner, DownloadCallback callback) {
    // Each waiter is listed twice: in the transfer, in order of arrival, and by owner, as an
    // iterator to that place. Whoever erases one must erase the other, or the iterator dangles.
    waitersOf_[{owner, &transfer}].push_back(
        transfer.waiters.insert(transfer.waiters.end(), {owner, std::move(callback)}));
}

void FileServerInternal::dropWaiters(DownloadCallbackContext& transfer, const void* owner) {
    const auto own = waitersOf_.find({owner, &transfer});
    if (own == waitersOf_.end()) return;
    for (const auto waiter : own->second) transfer.waiters.erase(waiter);
    waitersOf_.erase(own);
}

// The transfer stays listed meanwhile, so that a callback can still remove a later waiter. No waiter joins it now.
void FileServerInternal::deliver(DownloadCallbackContext& transfer) {
    // Keeps dropUnwantedTransfers and removeFileByGroup from erasing the transfer while the
    // callbacks below run.
    transfer.delivering = true;
    // Newest first, once each, so that an owner's next waiter is its last.
    for (const auto& waiter : transfer.waiters) {
        auto& own = waitersOf_[{waiter.owner, &transfer}];
        // Happens at the owner's last waiter, thus once: 1, 2, 3 becomes 3, 2, 1, and each
        // pop_back below then removes the one at the front of the transfer's list.
        if (&waiter == &*own.back()) std::ranges::reverse(own);
    }
    // The front is looked up afresh each turn, since a callback may have removed any of the
    // remaining waiters.
    while (!transfer.waiters.empty()) {
        const auto own = waitersOf_.find({transfer.waiters.front().owner, &transfer});
        own->second.pop_back();
        if (own->second.empty()) waitersOf_.erase(own);
        // Moved out and unlisted before it is called, so that a callback which removes its own
        // owner does not destroy itself while running.
        const DownloadCallback callback = std::move(transfer.waiters.front().callback);
        transfer.waiters.pop_front();
        if (callback) callback(transfer.task->ok, transfer.localPath);
    }
    dropTransfer(transfer);
}

// One that nobody waits for any more.
void FileServerInternal::dropTransfer(DownloadCallbackContext& transfer) {
    const auto [first, last] = transfersOfUrl_.equal_range(transfer.url);
    // Compared by address, as other transfers of the same URL may be listed beside it.
    const auto entry = std::find_if(first, last, [&](const auto& listed) { return listed.second == &transfer; });
    if (entry != last) transfersOfUrl_.erase(entry);
    // Comes last, because it destroys `transfer` and with it the URL used above. No waiter may be
    // left, or waitersOf_ would keep a key to a dead transfer.
    transfers_.erase(transfer.listed);
}

DownloadStat FileServerInternal::getDownloadStat(const std::string& url, const std::string& group,
                                                 const std::string& filename) const {
    const std::string path = pathFor(url, group, filename);
    if (path.empty()) return {};
    // A file at the final path counts as complete, so its size serves as both total and received.
    if (const int64_t size = files::size(path); size >= 0) return {size, size, true};

    if (const auto* transfer = findFetching(fixUrl(url), path)) {
        const auto [total, received] = transfer->task->getProgress();
        // Until a resumed transfer is under way, only its partial file knows how far it got.
        if (total > 0 || received > 0) return {total, received, false};
    }
    // A total of 0 stands for unknown. With 4096 bytes in the partial file the answer is 0 and
    // 4096; without one, the negative size is raised to 0.
    return {0, std::max<int64_t>(files::size(VDataRequestTask::partialPath(path)), 0), false};
}

bool FileServerInternal::isLoading(const std::string& url) const {
    return transfersOfUrl_.contains(fixUrl(url));
}

void FileServerInternal::removeCallback(const void* owner) {
    // Reaches only the owner's direct waiters. The files of a group wait under the address of its
    // context, so groups are dropped separately; dropGroup merely marks them, which leaves groups_
    // unchanged during the loop.
    dropWaiters(owner);
    for (const auto& [name, context] : groups_) {
        if (context->owner == owner) dropGroup(*context);
    }
}

void FileServerInternal::dropWaiters(const void* owner) {
    // The keys sort by owner first and null comes before any transfer, so this finds the owner's
    // first entry and the loop covers just that owner's range.
    const auto first = waitersOf_.lower_bound({owner, nullptr});
    auto last = first;
    for (; last != waitersOf_.end() && last->first.first == owner; ++last) {
        for (const auto waiter : last->second) last->first.second->waiters.erase(waiter);
    }
    waitersOf_.erase(first, last);
}

void FileServerInternal::dropUnwantedTransfers() {
    for (auto transfer = transfers_.begin(); transfer != transfers_.end();) {
        // Stepped on before the element may be erased, which would invalidate an iterator to it.
        auto& unwanted = *transfer++;
        if (!unwanted.waiters.empty() || unwanted.delivering) continue;
        // By its task and not by its URL, which may also be on its way to another path.
        unwanted.task->cancelled = true;
        dropTransfer(unwanted);
    }
}

void FileServerInternal::dropEverything() {
    for (const auto& [name, context] : groups_) dropGroup(*context);
    // The waiters go without being called. A transfer in the middle of its delivery then finds its
    // list empty, ends its loop and drops itself.
    for (auto& transfer : transfers_) transfer.waiters.clear();
    waitersOf_.clear();
    dropUnwantedTransfers();
}

void FileServerInternal::removeFile(const std::string& url, const std::string& group) {
    if (const std::string path = pathFor(url, group, ""); !path.empty()) files::remove(path);
}

void FileServerInternal::removeFileByGroup(const std::string& group) {
    // The path of a refused name is empty, and every path starts with that, so the loop below
    // would take in the transfers of all groups.
    if (!isSafeRelativePath(group)) return;
    // Before the folder moves: an unpacking that went on would make the group's folders again under its name, and
    // the next download of the group would join a transfer whose partial file went with the folder.
    removeGroupDownload(group);
    const std::string directory = getGroupPath(group);
    for (auto transfer = transfers_.begin(); transfer != transfers_.end();) {
        auto& inFolder = *transfer++;
        // The directory ends in "/", so removing group "a" does not touch a transfer into "ab/".
        if (inFolder.delivering || !inFolder.localPath.starts_with(directory)) continue;
        // A transfer that somebody still waits for runs on with this mark; one without waiters is
        // cancelled right away.
        inFolder.detached = true;
        if (!inFolder.waiters.empty()) continue;
        inFolder.task->cancelled = true;
        dropTransfer(inFolder);
    }
    FolderRemovals::getInstance()->remove(directory, removalFolder_);
}

void FileServerInternal::removeAllData() {
    // Before the folder is handed over, so that no unwanted transfer or unpacking goes on in it.
    dropEverything();
    removeAllSearchPath();
    FolderRemovals::getInstance()->remove(root_, removalFolder_);
}

bool FileServerInternal::isIdle() const {
    const auto* removals = FolderRemovals::existingInstance();
    // No removals object yet means that nothing is being removed, and asking this way does not
    // create one.
    return transfers_.empty() && unzipJobs_.empty() && (!removals || removals->isIdle());
}

int64_t FileServerInternal::getAvailableSize() const {
    std::error_code error;
    const auto space = std::filesystem::space(root_, error);
    // A volume that cannot be read reports 0, the same as a full one.
    return error ? 0 : static_cast<int64_t>(space.available);
}

}  // namespace qm
