#pragma once

#include <list>
#include <string>

#include "engine/core/Singleton.h"
#include "framework/OwnerRelease.h"
#include "framework/Pump.h"
#include "net/VDataRequestTask.h"

namespace qm {

// The queue that all HTTP traffic goes through. A pump, run every frame, starts queued requests on
// worker threads and hands finished ones to their callbacks. Main thread only.
class VDataRequest : public Singleton<VDataRequest> {
public:
    VDataRequest();
    ~VDataRequest();

    // Both carry the user agent and the cookies "gs_token", "netstate" and "version". Every form, every request to
    // the service's origin and every one with the token keeps to its origin.
    TaskPtr get(const std::string& url, RequestParams params, TaskCallback callback, const void* owner);
    TaskPtr post(const std::string& url, RequestParams params, TaskCallback callback, const void* owner);

    // Every download fails, and may then be resumed, when nothing arrives for this long.
    void setStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }

    // A small download: 30 seconds at most, no progress.
    TaskPtr download(const std::string& url, const std::string& localPath, TaskCallback callback, const void* owner);
    // A large download: no time limit but the stall, with progress, and it stops when it is removed.
    TaskPtr downloadFile(const std::string& url, const std::string& localPath, TaskCallback callback,
                         const void* owner);

    // No callback of a removed request runs.
    void removeTask(const void* owner);
    void removeTaskByUrl(const std::string& url);

    // The pump. Call it directly to start a just-queued request in this frame.
    void update();

    // True when nothing is queued or running.
    bool isIdle() const { return queue_.empty(); }

private:
    enum class Lane { Request, Download, FileDownload };

    struct QueueItem {
        const void* owner;
        Lane lane;
        TaskPtr task;
    };

    TaskPtr enqueue(TaskPtr task, Lane lane, const void* owner);
    TaskPtr enqueueRequest(TaskPtr task, const void* owner);
    void deliverFinished();
    void startQueued();
    bool mayStart(const QueueItem& item) const;
    bool isBeingWritten(const std::string& localPath) const;
    int& runningIn(Lane lane);

    // Shared with the transfers, which may outlive the queue.
    std::shared_ptr<ConnectionPool> connections_;
    std::list<QueueItem> queue_;
    int runningRequests_ = 0;
    int runningDownloads_ = 0;
    int runningFileDownloads_ = 0;
    std::chrono::milliseconds stallTimeout_ = VDataRequestTask::kStallTimeout;
    bool updating_ = false;
    bool updateAgain_ = false;
    Pump pump_{"DataRequestUpdate", {}, [this] { update(); }};
    OwnerRelease::Membership ownerRelease_{OwnerRelease::Stage::Requests,
                                           [this](const void* owner) { removeTask(owner); }};
};

// The hook that every requested URL passes through. No proxy is in use, so it changes nothing.
std::string parseProxy(const std::string& url);

}  // namespace qm
