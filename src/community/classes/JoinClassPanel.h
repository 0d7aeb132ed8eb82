#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Applies to a class by its number. It sits at the top of the screen, clear of the keyboard.
class JoinClassPanel : public VPanel {
public:
    static RefPtr<JoinClassPanel> create() { return makeRef<JoinClassPanel>(); }

private:
    void willLoad() override;
    void willEnter() override;

    void apply(const std::string& number, const std::string& realName);
};

}  // namespace qm
