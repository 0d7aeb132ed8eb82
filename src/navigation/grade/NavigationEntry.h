#pragma once

#include <string>

#include "base/Json.h"
#include "base/RequestParamData.h"
#include "ui/style/Magician.h"

// The cached navigation of a grade section: {"items", "logo_path", "familys"} and a member for each grade family.
namespace qm {

std::string navigationKey(int section);
RequestParams navigationRequest(int section);
// Null when it is not cached.
const Json& navigationEntry(int section);

// Sets the style parameter of a logo: "logo_framename" for a loaded frame, else "logo_image" below `logoPath`.
void setLogoParam(Magician::Params& params, const std::string& logo, const std::string& logoPath);
// Sets the parameter only when that frame is loaded.
bool setFrameParam(Magician::Params& params, const std::string& name, const std::string& frame);

}  // namespace qm
