#include "net/VDataRequestTask.h"

#include <thread>

#include "base/Deployment.h"
#include "net/HttpTransfer.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"

namespace qm {
namespace {

TaskPtr makeTask(VDataRequestTask::Kind kind, const std::string& url, TaskCallback callback) {
    auto task = std::make_shared<VDataRequestTask>();
    task->kind = kind;
    task->url = parseProxy(url);
    task->sourceUrl = url;
    task->trustedCertificates = Deployment::current().trustedCertificates;
    task->proxy = Deployment::current().proxy;
    if (callback) task->callbacks.push_back(std::move(callback));
    return task;
}

TaskPtr makeRequest(VDataRequestTask::Kind kind, const std::string& url, RequestParams params, TaskCallback callback) {
    auto task = makeTask(kind, url, std::move(callback));
    task->params = std::move(params);
    task->userAgent = PlatformUtils::getFullUserAgent();
    return task;
}

}  // namespace

TaskPtr VDataRequestTask::get(const std::string& url, RequestParams params, TaskCallback callback) {
    return makeRequest(Kind::Get, url, std::move(params), std::move(callback));
}

TaskPtr VDataRequestTask::post(const std::string& url, RequestParams params, TaskCallback callback) {
    return makeRequest(Kind::Post, url, std::move(params), std::move(callback));
}

TaskPtr VDataRequestTask::download(const std::string& url, const std::string& localPath, TaskCallback callback) {
    auto task = makeTask(Kind::Download, url, std::move(callback));
    task->localPath = localPath;
    return task;
}

void VDataRequestTask::start() {
    state = State::Running;
    std::thread([self = shared_from_this()] {
        performTransfer(*self);
        self->state.store(State::Finished, std::memory_order_release);
    }).detach();
}

VDataRequestTask::Progress VDataRequestTask::getProgress() const {
    const int64_t resumed = resumeOffset;
    const int64_t total = totalBytes;
    // Until the reply tells the size, the total is unknown rather than what the partial file holds.
    return {total > 0 ? total + resumed : 0, receivedBytes + resumed};
}

std::string VDataRequestTask::responseCookie(const std::string& name) const {
    const auto found = responseCookies.find(name);
    return found == responseCookies.end() ? std::string() : found->second;
}

}  // namespace qm
