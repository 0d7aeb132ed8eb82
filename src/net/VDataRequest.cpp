/*
 * Queues HTTP transfers in three lanes and moves them on when update() is called. A task waits as
 * Queued until its lane has room, runs on a worker, and is seen here again as Finished; its
 * callbacks then run inside update() and its entry is erased. Cancelling only sets a flag, which
 * the pump and the transfer read later. The queue and the counters are used without a lock, so
 * calls must not overlap across threads; a worker's results cross over through the task's state.
 */
#include "net/VDataRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "base/Deployment.h"
#include "base/Text.h"
#include "base/UrlHost.h"
#include "engine/io/UserDefaults.h"
#include "net/ConnectionPool.h"
#include "net/Origin.h"
#include "platform/PlatformUtils.h"
#include "platform/Settings.h"
#include "platform/System.h"

namespace qm {
namespace {

using State = VDataRequestTask::State;

// Each limit counts what already runs and is compared with <=, so one more may start: eight
// transfers for a request, five downloads, three file downloads.
constexpr int kMaxTransfersBesideRequest = 7;
constexpr int kMaxDownloadsBesideDownload = 4;
constexpr int kMaxFileDownloadsBesideFileDownload = 2;

void reportTransportError(const VDataRequestTask& task) {
    constexpr int kTransportError = 1;
    // An HTTP error status still leaves CURLE_OK, so only failures of the transfer itself are
    // reported.
    if (task.curlCode == CURLE_OK || !Settings::getInstance()->has("enable_log_net_error")) return;
    System::reportNetError(format("curl error: %ld, %s", static_cast<long>(task.curlCode), task.url), kTransportError,
                           hostOfUrl(Deployment::current().BASEURL));
}

}  // namespace

std::string parseProxy(const std::string& url) {
    return url;
}

VDataRequest::VDataRequest() {
    // Never undone: workers may outlive the queue.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Each task shares ownership of the pool, so a worker that outlives the queue still has it.
    connections_ = std::make_shared<ConnectionPool>();
}

VDataRequest::~VDataRequest() {
    for (auto& item : queue_) {
        item.task->cancelled = true;
        // What the callbacks hold must be released here, not by a worker that ends later.
        item.task->callbacks.clear();
    }
}

TaskPtr VDataRequest::get(const std::string& url, RequestParams params, TaskCallback callback, const void* owner) {
    return enqueueRequest(VDataRequestTask::get(url, std::move(params), std::move(callback)), owner);
}

TaskPtr VDataRequest::post(const std::string& url, RequestParams params, TaskCallback callback, const void* owner) {
    return enqueueRequest(VDataRequestTask::post(url, std::move(params), std::move(callback)), owner);
}

TaskPtr VDataRequest::download(const std::string& url, const std::string& localPath, TaskCallback callback,
                               const void* owner) {
    auto task = VDataRequestTask::download(url, localPath, std::move(callback));
    task->stallTimeout = stallTimeout_;
    return enqueue(std::move(task), Lane::Download, owner);
}

TaskPtr VDataRequest::downloadFile(const std::string& url, const std::string& localPath, TaskCallback callback,
                                   const void* owner) {
    auto task = VDataRequestTask::download(url, localPath, std::move(callback));
    // Zero means no time limit to curl, so a long file is bounded by the stall timeout instead.
    task->totalTimeout = 0;
    task->stallTimeout = stallTimeout_;
    // With progress on, the transfer updates its byte counts and stops when cancelled.
    task->noProgress = false;
    return enqueue(std::move(task), Lane::FileDownload, owner);
}

TaskPtr VDataRequest::enqueueRequest(TaskPtr task, const void* owner) {
    const std::string token = UserDefaults::getInstance()->getString("gs_token");
    if (!token.empty()) task->setCookie("gs_token", token);
    // Decided here rather than by each caller, which may forget it.
    const Origin origin = originOf(task->url);
    // Two addresses that fail to parse would compare equal as empty origins, hence the first test.
    const bool toService = !origin.empty() && origin == originOf(Deployment::current().BASEURL);
    task->keepsToOrigin = task->kind == VDataRequestTask::Kind::Post || !token.empty() || toService;
    task->setCookie("netstate", PlatformUtils::getNetWorkStates());
    task->setCookie("version", PlatformUtils::getVersion());
    return enqueue(std::move(task), Lane::Request, owner);
}

// Only appends: the transfer waits for startQueued, so the caller can still adjust the returned
// task before the next update().
TaskPtr VDataRequest::enqueue(TaskPtr task, Lane lane, const void* owner) {
    task->connections = connections_;
    queue_.push_back({owner, lane, task});
    return task;
}

// Entries are marked, not erased, as a callback may call this while the queue is being walked. A
// waiting task is dropped at the next delivery; a running one keeps its slot until it finishes,
// and its callbacks stay silent.
void VDataRequest::removeTask(const void* owner) {
    for (auto& item : queue_) {
        if (item.owner == owner) item.task->cancelled = true;
    }
}

void VDataRequest::removeTaskByUrl(const std::string& url) {
    for (auto& item : queue_) {
        if (item.task->sourceUrl == url) item.task->cancelled = true;
    }
}

void VDataRequest::update() {
    // A callback that calls update() lands here. A nested pass could erase the entry being
    // delivered, so it only asks the outer loop for another round.
    if (updating_) {
        updateAgain_ = true;
        return;
    }
    updating_ = true;
    do {
        deliverFinished();
        startQueued();
    } while (std::exchange(updateAgain_, false));
    updating_ = false;
}

// Callbacks may append to the queue and cancel entries, but only the pump erases them.
void VDataRequest::deliverFinished() {
    for (auto& item : queue_) {
        auto& task = *item.task;
        // The acquire load pairs with a releasing store by the worker, so that its results are
        // visible before the callbacks read them.
        if (task.state.load(std::memory_order_acquire) != State::Finished) continue;
        task.state = State::Delivered;
        // The slot is given back for a cancelled task too, since it was counted when it started.
        --runningIn(item.lane);
        if (item.lane == Lane::Request && !task.cancelled) reportTransportError(task);
        // The list is taken out of the task first, so a callback cannot change it during the loop
        // and what the callbacks hold is released afterwards. The flag is read before each call,
        // so one callback can silence those after it.
        for (const auto& callback : std::exchange(task.callbacks, {})) {
            if (!task.cancelled) callback(&task);
        }
    }
    queue_.remove_if([](const QueueItem& item) {
        const State state = item.task->state;
        return state == State::Delivered || (state == State::Queued && item.task->cancelled);
    });
}

void VDataRequest::startQueued() {
    for (auto& item : queue_) {
        // An entry without room is passed over, not waited for: a request may start ahead of an
        // older download.
        if (item.task->state != State::Queued || item.task->cancelled || !mayStart(item)) continue;
        item.task->start();
        ++runningIn(item.lane);
    }
}

bool VDataRequest::mayStart(const QueueItem& item) const {
    // Plain downloads count both download lanes, file downloads only their own: with five plain
    // ones running, a file download may still start.
    const int downloads = runningDownloads_ + runningFileDownloads_;
    if (item.lane == Lane::Request) return runningRequests_ + downloads <= kMaxTransfersBesideRequest;
    const bool hasRoom = item.lane == Lane::Download ? downloads <= kMaxDownloadsBesideDownload
                                                     : runningFileDownloads_ <= kMaxFileDownloadsBesideFileDownload;
    return hasRoom && !isBeingWritten(item.task->localPath);
}

// A cancelled transfer counts too: it holds its partial file until its worker ends.
bool VDataRequest::isBeingWritten(const std::string& localPath) const {
    return std::ranges::any_of(queue_, [&localPath](const QueueItem& item) {
        // Two downloads to one path thus run in turn; otherwise the second would block its worker
        // on the partial file's lock.
        return item.lane != Lane::Request && item.task->state != State::Queued && item.task->localPath == localPath;
    });
}

// Returns the counter itself, raised once at the start and lowered once at delivery; a missed step
// would shift the lane's limit for good.
int& VDataRequest::runningIn(Lane lane) {
    if (lane == Lane::Request) return runningRequests_;
    return lane == Lane::Download ? runningDownloads_ : runningFileDownloads_;
}

}  // namespace qm
