#pragma once

#include "framework/VPanel.h"

namespace qm {

class VTextField;

/// Changes the nickname and the avatar. It stands high on the screen, clear of the system keyboard.
/// Instance data: "nickname" (as typed so far) and "avatar" (the path of the picked picture).
class PersonalEditPanel : public VPanel {
public:
    static RefPtr<PersonalEditPanel> create() { return makeRef<PersonalEditPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    void addPortrait(Node* frame);
    RefPtr<Node> makePicture();
    void addNicknameField(Node* frame);
    void save();

    VTextField* nickname_ = nullptr;
};

}  // namespace qm
