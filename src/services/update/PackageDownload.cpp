#include "services/update/PackageDownload.h"

#include "base/UrlHost.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "framework/VDirector.h"
#include "framework/VEventDispatcher.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"
#include "platform/System.h"

namespace qm {
namespace {

// The path is also the user-defaults key that marks the file as tried.
std::string packagePath(const std::string& url) {
    return PlatformUtils::getExternalCacheDir() + FileServer::urlToFilename(url) + ".apk";
}

void install(const std::string& path) {
    VEventDispatcher::getInstance()->dispatchEvent(PackageDownload::kOpenedEvent);
    System::openPackage(path);
}

}  // namespace

PackageDownload::~PackageDownload() {
    if (auto* requests = VDataRequest::existingInstance()) {
        requests->removeTask(this);
    }
}

bool PackageDownload::installDownloaded(const std::string& url) {
    const std::string path = packagePath(url);
    auto* defaults = UserDefaults::getInstance();
    if (!isSecureUrl(url) || !files::isFile(path) || defaults->getBool(path)) {
        return false;
    }
    defaults->setBool(path, true);
    install(path);
    return true;
}

void PackageDownload::start(const std::string& url) {
    if (isRunning()) {
        return;
    }
    const std::string path = packagePath(url);
    files::makeDirectories(PlatformUtils::getExternalCacheDir());
    UserDefaults::getInstance()->setBool(path, false);
    task_ = VDataRequest::getInstance()->downloadFile(
        url, path, [this](VDataRequestTask* task) { finish(*task); }, this);
    task_->secureOnly = true;
}

VDataRequestTask::Progress PackageDownload::progress() const {
    return task_ ? task_->getProgress() : VDataRequestTask::Progress{};
}

void PackageDownload::finish(const VDataRequestTask& task) {
    const TaskPtr finished = std::exchange(task_, nullptr);
    if (task.ok) {
        install(task.localPath);
        return;
    }
    VDirector::getInstance()->toast("更新失败，请重试", kToastError);
    VEventDispatcher::getInstance()->dispatchEvent(kFailedEvent);
}

}  // namespace qm
