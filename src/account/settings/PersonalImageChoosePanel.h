#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Dims the panel and gives it the frame that the profile editor and its chooser share, with its close button.
Node* addProfileFrame(VPanel* panel);

/// Asks whether the new avatar comes from the camera or the album, and waits for the host's picker.
/// Closes with {"code": 0, "extra": the picture's path}, or with nothing.
class PersonalImageChoosePanel : public VPanel {
public:
    static RefPtr<PersonalImageChoosePanel> create() { return makeRef<PersonalImageChoosePanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
