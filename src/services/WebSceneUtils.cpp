/*
 * Opens web pages through the host, from a configured scene or a given template, and decides
 * whether the login token goes along. The URL is filled with the token first and its host compared
 * with the known ones. Without a match it is filled again with an empty token before the host
 * receives it.
 */
#include "services/WebSceneUtils.h"

#include <algorithm>

#include "base/Deployment.h"
#include "base/UrlEncode.h"
#include "base/UrlHost.h"
#include "data/Client.h"
#include "engine/io/UserDefaults.h"
#include "platform/PlatformUtils.h"
#include "platform/Settings.h"
#include "platform/host/HostMethods.h"
#include "services/OpenUtils.h"

namespace qm {
namespace {

const Json& scenes() {
    return Settings::getInstance()->get("web_scene");
}

std::string filledUrl(const std::string& urlTemplate, const std::string& token) {
    return OpenUtils::parseTempleteString(urlTemplate, {{"uid", Client::currentUserId()},
                                                        {"gs_token", urlencode(token)},
                                                        {"channel", urlencode(PlatformUtils::getChannel())}});
}

// Hosts must be equal as a whole, so a subdomain counts only if it is listed itself. The check for
// an empty host keeps it from matching a configured URL that has no host either.
bool isOurHost(const std::string& host) {
    const auto serves = [&](const std::string& url) { return hostOfUrl(url) == host; };
    const auto servesScene = [&](const vjson::Member& scene) {
        return serves(filledUrl(scene.value["url"].asString(), ""));
    };
    const Deployment& deployment = Deployment::current();
    return !host.empty() && (serves(deployment.BASEURL) || serves(deployment.siteOrigin) ||
                             std::ranges::any_of(scenes().members(), servesScene));
}

}  // namespace

bool WebSceneUtils::open(const std::string& scene) {
    return scenes().has(scene) && openUrl(scene, scenes()[scene]["url"].asString());
}

bool WebSceneUtils::openUrl(const std::string& scene, const std::string& urlTemplate) {
    // The host is read with the token in place, since a template could make the token part of it.
    std::string url = filledUrl(urlTemplate, UserDefaults::getInstance()->getString("gs_token"));
    if (!isOurHost(hostOfUrl(url))) {
        // Filled anew from the template, since the token may stand anywhere in the finished URL.
        url = filledUrl(urlTemplate, "");
    }
    return callHost(host::webscene::kOpen, {scene, url}).asInt() > 0;
}

}  // namespace qm
