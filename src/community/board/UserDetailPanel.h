#pragma once

#include "framework/VPanel.h"

namespace qm {

/// A pupil's profile card: who they are, their clan and their achievements. Intent: "user_id".
class UserDetailPanel : public VPanel {
public:
    static RefPtr<UserDetailPanel> create() { return makeRef<UserDetailPanel>(); }

private:
    void willLoad() override;
    void willEnter() override;

    int userId() const { return intent["user_id"].asInt(); }
};

}  // namespace qm
