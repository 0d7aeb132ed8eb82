#pragma once

#include <string>

#include "base/Json.h"
#include "ui/screen/Buttons.h"

namespace qm {

/// The profile's user number, which the service sends as text or as an integer.
std::string userNumber(const Json& profile);

/// The pupil's avatar frame as a silent button, far larger than the avatar so as to hold any frame's ornaments.
Placement<VButtonBase> putAvatarFrameButton(OnClick onClick);

/// The head of the settings: who is signed in, the way to profile editing, and the two sound switches.
/// Anchored at its centre.
class ProfileStrip : public Node {
public:
    ProfileStrip();

private:
    void addPortrait(const Json& profile);
    void addNames(const Json& profile);
    void addSoundSwitches();
    void toggleSocialHint();
};

}  // namespace qm
