#pragma once

#include <array>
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
    // The web site's ids for page views (unless a setting names another) and for shared links.
    std::string pageTrackId = "507341_a-b9d04f2c61e8a7350d9c4b1f8e26a0d7";
    std::string shareTrackId = "640918_a-7c3f0b9e2d5a16c4f8e09b7d2a3c5f61";
    // A PEM file of the certificate authorities that https transfers trust in place of the system's, for an
    // installation whose service has certificates of its own; empty trusts the system's. Peers are always verified.
    std::string trustedCertificates;
    // A proxy, such as "http://127.0.0.1:9", that every transfer goes through, whatever the hosts that the
    // environment lets bypass one; empty goes as the environment says.
    std::string proxy;
    // The taps that reveal a question's solution to its maintainers: 1 is the bottom left corner, 0 the bottom right.
    std::array<int, 15> answerTapSequence{1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1};

    // The build's defaults (see cmake/Deployment.cmake) until the host changes them.
    static Deployment& current();

    // Points all three addresses at one origin, such as "http://127.0.0.1:8080".
    void useOrigin(const std::string& origin);
};

}  // namespace qm
