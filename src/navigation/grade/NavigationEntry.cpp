/*
 * Names, requests and reads the cached navigation of a section, and turns logo names into style
 * parameters.
 */
#include "navigation/grade/NavigationEntry.h"

#include "base/Text.h"
#include "data/player/Player.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm {

std::string navigationKey(int section) {
    return format("navigation_v3-%d", section);
}

RequestParams navigationRequest(int section) {
    return {{"type", "navigation_v3"}, {"grade_id", section}};
}

const Json& navigationEntry(int section) {
    return Player::me()->getData(navigationKey(section));
}

bool setFrameParam(Magician::Params& params, const std::string& name, const std::string& frame) {
    if (!SpriteFrameCache::getInstance()->findFrame(frame)) return false;
    params[name] = frame;
    return true;
}

void setLogoParam(Magician::Params& params, const std::string& logo, const std::string& logoPath) {
    // The condition already sets "logo_framename" when the frame is loaded. Otherwise "a.png" with
    // the path "logos" gives the "logo_image" "logos/a.png"; an empty logo sets neither.
    if (!logo.empty() && !setFrameParam(params, "logo_framename", logo))
        params["logo_image"] = format("%s/%s", logoPath, logo);
}

}  // namespace qm
