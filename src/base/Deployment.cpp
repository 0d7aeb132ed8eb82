/*
 * Holds the one set of service addresses and keys, built from the build's defaults on first use
 * and shared by reference.
 */
#include "base/Deployment.h"

namespace qm {

Deployment& Deployment::current() {
    static Deployment values = [] {
        Deployment defaults;
        defaults.useOrigin(QM_SERVICE_ORIGIN);
        defaults.appKey = QM_APP_KEY;
        return defaults;
    }();
    return values;
}

void Deployment::useOrigin(const std::string& origin) {
    BASEURL = origin + "/cr/service";
    siteOrigin = origin;
    logEndpoint = origin;
}

}  // namespace qm
