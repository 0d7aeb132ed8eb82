#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Json.h"
#include "framework/Pump.h"

namespace qm {

class VDataRequestTask;

using DownloadCallback = std::function<void(bool ok, const std::string& localPath)>;

struct DownloadStat {
    int64_t total = 0;
    int64_t received = 0;
    bool done = false;
};

// A download cache on one root directory: single files in its default directory, and named groups
// of files, with their zip archives unpacked, in a directory each. Group and file names may hold
// sub-folders; every operation refuses one that is absolute or holds "..". Main thread only.
class FileServerInternal {
public:
    enum class GroupState { Downloading = 0, Failed = 1, Unzipping = 2, Finished = 3 };

    struct GroupDownloadContext;
    using GroupDownloadCallback = std::function<void(const GroupDownloadContext&)>;

    struct GroupDownloadContext {
        Json files;  // [{"url", "filename" (optional), "size" (optional)}]
        GroupState state = GroupState::Failed;
        const void* owner = nullptr;
        GroupDownloadCallback callback;
        std::string message;
        int64_t totalBytes = 0;
        int64_t downloadedBytes = 0;  // filled by getGroupDownloadProgress
        int fileCount = 0;
        int finishedFiles = 0;
        int zipCount = 0;
        int unzippedCount = 0;
        bool removed = false;
    };

    FileServerInternal(const FileServerInternal&) = delete;
    FileServerInternal& operator=(const FileServerInternal&) = delete;
    virtual ~FileServerInternal();

    // Puts the web site's origin in front of a URL that starts with "/".
    static std::string fixUrl(const std::string& url);
    // The MD5 of the fixed URL, followed by its extension when it has a plain one.
    static std::string urlToFilename(const std::string& url);
    // Whether an element of a group's file list is an archive, which is deleted once unpacked.
    static bool isZipArchive(const Json& file);

    void setRootDirector(const std::string& root, const std::string& storageType);
    const std::string& getRootDirectory() const { return root_; }
    const std::string& getStorageType() const { return storageType_; }  // "internal" or "external"
    // Ends in "/". The default directory for "", and empty for a refused name.
    std::string getGroupPath(const std::string& group) const;

    // The local path, or empty. Without a group, the search directories follow the default one.
    std::string getFile(const std::string& url, const std::string& group = {}, const std::string& filename = {}) const;
    std::string getFileByName(const std::string& name) const;

    void addSearchPath(const std::string& subPath, bool first = false);
    void removeSearchPath(const std::string& subPath);
    void removeAllSearchPath() { searchDirectories_.clear(); }

    // Both return true when they answered at once. Callers of one file share a transfer, and an
    // owner has one callback for it. An empty callback keeps the transfer alive like any other.
    bool download(const std::string& url, DownloadCallback callback, const void* owner, bool force = false);
    // For large files: no time limit, with progress. A reply without a body fails unless `mayBeEmpty`.
    bool downloadFile(const std::string& url, DownloadCallback callback, const void* owner, const std::string& group,
                      const std::string& filename = {}, bool mayBeEmpty = false);
    DownloadStat getDownloadStat(const std::string& url, const std::string& group = {},
                                 const std::string& filename = {}) const;
    bool isLoading(const std::string& url) const;
    // Whether `download` of the URL is under way because its file was missing, which it then is until the transfer
    // ends. A look-up in memory: many pictures of one URL ask it without touching the disk.
    bool isFetchingMissing(const std::string& url) const { return fetchingMissing(fixUrl(url)) != nullptr; }

    // Fetches what is missing of `files`, unpacks the archives and calls back once, possibly before
    // it returns. It replaces an earlier download of the group.
    void groupDownload(const Json& files, const std::string& group, const void* owner, GroupDownloadCallback callback);
    // A group that is not downloading, a finished one too, reads as Failed with no bytes.
    const GroupDownloadContext& getGroupDownloadProgress(const std::string& group);
    bool isGroupDownloaded(const std::string& group) const;
    // Stops the download; what has arrived stays on disk for the next one to resume.
    void removeGroupDownload(const std::string& group);

    // Forgets the owner's callbacks. A transfer that nobody waits for ends within a frame.
    void removeCallback(const void* owner);

    void removeFile(const std::string& url, const std::string& group = {});
    // The group's folder is gone when this returns, though its files are removed on a worker: a download of the
    // group may begin at once. Its download ends first, unpacking and all, and its transfers are joined by none.
    void removeFileByGroup(const std::string& group);
    // Drops every download and search directory and deletes all files, on a worker too. The instance stays usable.
    virtual void removeAllData();

    int64_t getAvailableSize() const;  // free bytes on the root's storage
    // True when nothing is being downloaded, unpacked or removed.
    bool isIdle() const;

protected:
    FileServerInternal();

private:
    struct TransferKind {
        bool large = false;
        bool mayBeEmpty = false;
    };
    using GroupPtr = std::shared_ptr<GroupDownloadContext>;

    // One running transfer of a URL to a path, and those who wait for it, in the order they came.
    struct DownloadCallbackContext {
        struct Waiter {
            const void* owner;
            DownloadCallback callback;
        };
        using WaiterList = std::list<Waiter>;
        std::string url;
        std::string localPath;
        WaiterList waiters;
        std::shared_ptr<VDataRequestTask> task;
        bool delivering = false;
        // Its folder was removed, and the partial file with it: no download joins it.
        bool detached = false;
        // Asked for by `download` when its file was missing. Only this transfer writes that file.
        bool missing = false;
        std::list<DownloadCallbackContext>::iterator listed;

        bool isFetching(const std::string& from, const std::string& to) const {
            return !delivering && !detached && url == from && localPath == to;
        }
    };

    // One archive being unpacked for a group. Its thread shares the job and nothing else.
    struct UnzipJob;
    struct UnzipCallbackContext {
        GroupPtr context;
        std::string group;
        std::shared_ptr<UnzipJob> job;
    };

    std::string pathFor(const std::string& url, const std::string& group, const std::string& filename) const;
    DownloadCallbackContext& joinTransfer(const std::string& url, const std::string& localPath, TransferKind kind);
    // The transfer of the fixed URL to the path that still takes waiters, or null.
    DownloadCallbackContext* findFetching(const std::string& fixed, const std::string& localPath) const;
    DownloadCallbackContext* fetchingMissing(const std::string& fixed) const;
    void addWaiter(DownloadCallbackContext& transfer, const void* owner, DownloadCallback callback);
    void dropWaiters(DownloadCallbackContext& transfer, const void* owner);
    void deliver(DownloadCallbackContext& transfer);
    void dropWaiters(const void* owner);
    void dropTransfer(DownloadCallbackContext& transfer);
    void dropUnwantedTransfers();

    void onGroupFile(const GroupPtr& context, const std::string& group, bool ok);
    void startUnzipping(const GroupPtr& context, const std::string& group);
    void deliverUnzipped();
    void finishGroup(const GroupPtr& context, const std::string& group);
    void failGroup(GroupPtr context, const std::string& group, std::string message);
    void endGroup(GroupPtr context, GroupState state, std::string message);
    void dropGroup(GroupDownloadContext& context);
    void dropEverything();

    std::string root_;
    std::string storageType_;
    std::vector<std::string> searchDirectories_;
    std::list<DownloadCallbackContext> transfers_;
    // The transfers of each fixed URL, and each owner's waiters in each transfer in their order (reversed while they
    // are called): many pictures of one URL, or of many, join and leave without a search.
    std::unordered_multimap<std::string, DownloadCallbackContext*> transfersOfUrl_;
    using OwnerAndTransfer = std::pair<const void*, DownloadCallbackContext*>;
    std::map<OwnerAndTransfer, std::vector<DownloadCallbackContext::WaiterList::iterator>> waitersOf_;
    std::list<UnzipCallbackContext> unzipJobs_;
    std::map<std::string, GroupPtr> groups_;
    std::string removalFolder_;  // beside the root, which a removal of all data moves there too
    Pump pump_;
};

using GroupState = FileServerInternal::GroupState;
using GroupDownloadContext = FileServerInternal::GroupDownloadContext;
using GroupDownloadCallback = FileServerInternal::GroupDownloadCallback;

}  // namespace qm
