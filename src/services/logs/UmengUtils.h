#pragma once

#include <functional>
#include <string>

#include "engine/core/Singleton.h"
#include "services/logs/BatchQueue.h"

namespace qm {

/// The page-view log, and the rest of the host's analytics helper. Views are always recorded, and
/// uploaded whenever the setting "enable_log_trace" is on.
class UmengUtils : public Singleton<UmengUtils> {
public:
    using UpdateCallback = std::function<void(bool available, const std::string&, const std::string&)>;

    UmengUtils();

    /// Records a view of a page such as "/Quillmoor/home.shtml", coming from the one before.
    void log(const std::string& page);
    void flush();

    const std::string& getStateUserAgent() const { return stateUserAgent_; }
    /// Has no effect on this platform, where the host starts its analytics itself.
    static void startApp() {}
    static void showFeedback();
    static void doUpdate();
    void checkUpdate(UpdateCallback callback);
    /// The host's answer to `checkUpdate`. The callback gets the two texts in the other order.
    void checkUpdateCallback(bool available, const std::string& first, const std::string& second);

private:
    BatchQueue::Upload describeUpload(const std::string& records) const;

    std::string deviceId_;
    std::string stateUserAgent_;
    std::string previousPage_;
    UpdateCallback updateCallback_;
    BatchQueue batches_;
};

}  // namespace qm
