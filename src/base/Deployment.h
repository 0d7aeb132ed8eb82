#pragma once

#include <string>

namespace qm {

// The values that tie a build to one installation of the service. The host may change them before launch.
struct Deployment {
    // The service's base URL; its path ends in "/cr/service".
    std::string BASEURL;
    // The web site, and the host that takes the event log; no trailing "/".
    std::string siteOrigin;
    std::string logEndpoint;
    // The 18 characters shared with the service, which close both signatures. Never logged.
    std::string appKey;

    // The build's defaults (see cmake/Deployment.cmake) until the host changes them.
    static Deployment& current();

    // Points all three addresses at one origin, such as "http://127.0.0.1:8080".
    void useOrigin(const std::string& origin);
};

}  // namespace qm
