// Group downloads: fetch every file, unpack the archives, then mark the group as complete.

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "data/files/FileServerInternal.h"
#include "data/files/VFileUtils.h"
#include "engine/core/Clock.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

constexpr const char* kMarker = "__dl.info";
constexpr const char* kDownloadFailed = "下载失败";
constexpr const char* kUnzipFailed = "解压失败";
constexpr const char* kArchiveMissing = "文件不存在";
constexpr const char* kNothingToDownload = "没有需要下载的文件";

int64_t listedSize(const Json& file) {
    return std::max(file["size"].asInt(), 0);
}

// Only a size of 0 says so: a file without one is of unknown size.
bool isListedEmpty(const Json& file) {
    return file["size"].isInt() && file["size"].asInt() == 0;
}

// The service may round the sizes it lists, so a file fails only when it is less than half or more
// than twice its listed size: rounding to one significant figure stays inside that, while a web page
// or a cut file in the place of a package is far outside it.
bool fitsListedSize(const std::string& path, int64_t listed) {
    const int64_t size = files::size(path);
    return listed == 0 || (size * 2 >= listed && size <= listed * 2);
}

}  // namespace

struct FileServerInternal::UnzipJob {
    std::string zipPath;
    std::string destination;
    bool ok = false;
    std::atomic<bool> abandoned{false};
    std::atomic<bool> done{false};
};

bool FileServerInternal::isZipArchive(const Json& file) {
    const std::string_view filename = file["filename"].view();
    return (filename.empty() ? file["url"].view() : filename).ends_with(".zip");
}

void FileServerInternal::groupDownload(const Json& files, const std::string& group, const void* owner,
                                       GroupDownloadCallback callback) {
    const auto context = std::make_shared<GroupDownloadContext>(GroupDownloadContext{
        .files = files, .state = GroupState::Downloading, .owner = owner, .callback = std::move(callback)});
    removeGroupDownload(group);
    groups_[group] = context;

    for (const Json& file : context->files.elements()) {
        if (pathFor(file["url"].asString(), group, file["filename"].asString()).empty())
            return failGroup(context, group, kDownloadFailed);
        context->totalBytes += listedSize(file);
        ++context->fileCount;
        if (isZipArchive(file)) ++context->zipCount;
    }
    if (context->fileCount == 0) return endGroup(context, GroupState::Finished, kNothingToDownload);

    for (const Json& file : context->files.elements()) {
        const auto onFile = [this, context, group, listed = listedSize(file)](bool ok, const std::string& path) {
            const bool fits = ok && fitsListedSize(path, listed);
            // Not kept, or the next download of the group would take it as the file.
            if (ok && !fits) files::remove(path);
            onGroupFile(context, group, fits);
        };
        downloadFile(file["url"].asString(), onFile, context.get(), group, file["filename"].asString(),
                     isListedEmpty(file));
    }
}

void FileServerInternal::onGroupFile(const GroupPtr& context, const std::string& group, bool ok) {
    if (!ok) return failGroup(context, group, kDownloadFailed);
    if (++context->finishedFiles < context->fileCount) return;
    if (context->zipCount == 0) return finishGroup(context, group);
    startUnzipping(context, group);
}

void FileServerInternal::startUnzipping(const GroupPtr& context, const std::string& group) {
    context->state = GroupState::Unzipping;
    // An update replaces the files of a finished group: from the first of them on, the group is whole again only
    // once the last archive is unpacked, so that an app killed in between fetches it anew.
    if (!files::remove(getGroupPath(group) + kMarker)) return failGroup(context, group, kUnzipFailed);
    for (const Json& file : context->files.elements()) {
        if (!isZipArchive(file)) continue;
        const auto job = std::make_shared<UnzipJob>();
        job->zipPath = getFile(file["url"].asString(), group, file["filename"].asString());
        job->destination = getGroupPath(group);
        if (job->zipPath.empty()) return failGroup(context, group, kArchiveMissing);

        unzipJobs_.push_back({context, group, job});
        std::thread([job] {
            job->ok = VFileUtils::unzip(job->zipPath, job->destination, &job->abandoned);
            job->done.store(true, std::memory_order_release);
        }).detach();
    }
}

void FileServerInternal::deliverUnzipped() {
    const auto isDone = [](const UnzipCallbackContext& unzip) {
        return unzip.job->done.load(std::memory_order_acquire);
    };
    for (auto next = std::ranges::find_if(unzipJobs_, isDone); next != unzipJobs_.end();
         next = std::ranges::find_if(unzipJobs_, isDone)) {
        const auto [context, group, job] = std::move(*next);
        unzipJobs_.erase(next);
        if (context->removed) continue;
        if (!job->ok) {
            // Kept, the archive would fail every retry. The files of an earlier download may be spoilt.
            files::remove(job->zipPath);
            failGroup(context, group, kUnzipFailed);
        } else if (++context->unzippedCount == context->zipCount) {
            finishGroup(context, group);
        }
    }
}

void FileServerInternal::finishGroup(const GroupPtr& context, const std::string& group) {
    const Json marker{{"finished", true}, {"update_time", Clock::seconds()}};
    if (!files::writeAtomically(getGroupPath(group) + kMarker, marker.dump()))
        return failGroup(context, group, kDownloadFailed);

    for (const Json& file : context->files.elements()) {
        if (isZipArchive(file)) files::remove(pathFor(file["url"].asString(), group, file["filename"].asString()));
    }
    endGroup(context, GroupState::Finished, "");
}

// The marker of an earlier download goes too: a file of the list is missing now.
void FileServerInternal::failGroup(GroupPtr context, const std::string& group, std::string message) {
    if (const std::string directory = getGroupPath(group); !directory.empty()) files::remove(directory + kMarker);
    endGroup(std::move(context), GroupState::Failed, std::move(message));
}

// Drops this download only: the callback may already have started the group's next one.
void FileServerInternal::endGroup(GroupPtr context, GroupState state, std::string message) {
    context->state = state;
    context->message = std::move(message);
    if (const auto callback = std::exchange(context->callback, nullptr)) callback(*context);
    dropGroup(*context);
}

void FileServerInternal::dropGroup(GroupDownloadContext& context) {
    context.removed = true;
    context.callback = nullptr;
    dropWaiters(&context);
    for (const auto& unzip : unzipJobs_) {
        if (unzip.context.get() == &context) unzip.job->abandoned = true;
    }
}

void FileServerInternal::removeGroupDownload(const std::string& group) {
    if (const auto found = groups_.find(group); found != groups_.end()) dropGroup(*found->second);
}

const GroupDownloadContext& FileServerInternal::getGroupDownloadProgress(const std::string& group) {
    static const GroupDownloadContext kNotDownloading;
    const auto found = groups_.find(group);
    if (found == groups_.end() || found->second->removed) return kNotDownloading;

    auto& context = *found->second;
    context.downloadedBytes = 0;
    for (const Json& file : context.files.elements()) {
        context.downloadedBytes +=
            context.state == GroupState::Finished
                ? listedSize(file)
                : getDownloadStat(file["url"].asString(), group, file["filename"].asString()).received;
    }
    return context;
}

bool FileServerInternal::isGroupDownloaded(const std::string& group) const {
    const std::string directory = getGroupPath(group);
    return !directory.empty() && Json::parse(files::read(directory + kMarker).value_or(""))["finished"].isTrue();
}

}  // namespace qm
