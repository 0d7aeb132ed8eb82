#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// Web pages shown by the host. Both operations tell whether the page was opened.
class WebSceneUtils : public Singleton<WebSceneUtils> {
public:
    /// Opens the page configured as "web_scene"[scene].
    static bool open(const std::string& scene);
    /// Opens a URL with {$uid}, {$channel} and {$gs_token} filled in. The login token goes only to
    /// the service, the web site and the hosts of configured scenes; for others it is left empty.
    static bool openUrl(const std::string& scene, const std::string& urlTemplate);
};

}  // namespace qm
