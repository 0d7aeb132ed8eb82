#pragma once

#include <string>

#include "engine/core/Singleton.h"
#include "net/VDataRequestTask.h"

namespace qm {

/// The download of a new version's package. It belongs to no screen, so it goes on while the update
/// dialog is covered or rebuilt, and there is never a second one into the same file.
class PackageDownload : public Singleton<PackageDownload> {
public:
    /// Raised as the package goes to the installer.
    static constexpr const char* kOpenedEvent = "new_version_package_opened";
    /// Raised after the pupil has been told of the failure.
    static constexpr const char* kFailedEvent = "new_version_download_failed";

    ~PackageDownload();

    /// Installs a package that is already on the device, and tells whether it did. That is tried
    /// once for each download, so a corrupt file gets replaced.
    static bool installDownloaded(const std::string& url);

    /// Downloads, or resumes, and then installs. A URL or a redirect that is not secure fails.
    /// Does nothing while a download runs; the outcome never comes within the call.
    void start(const std::string& url);
    bool isRunning() const { return task_ != nullptr; }
    VDataRequestTask::Progress progress() const;

private:
    void finish(const VDataRequestTask& task);

    TaskPtr task_;
};

}  // namespace qm
