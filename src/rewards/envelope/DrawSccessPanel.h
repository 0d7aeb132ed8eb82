#pragma once

#include "framework/VPanel.h"

namespace qm {

// The notice that follows a withdrawal. Intent: "data" {"sended", "success_message"}.
class DrawSccessPanel : public VPanel {
public:
    static RefPtr<DrawSccessPanel> create() { return makeRef<DrawSccessPanel>(); }

protected:
    void willEnter() override;
};

}  // namespace qm
