#pragma once

#include "framework/VPanel.h"

namespace qm {

// The app's help: two tabs of pictures, from where the setting "help" says.
class HelpPanel : public VPanel {
public:
    enum class Menus { Basic = 0, Advance = 1 };

    static RefPtr<HelpPanel> create() { return makeRef<HelpPanel>(); }

    // A tab always opens on its first page.
    void switchTo(Menus tab);

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void showTabs(Menus selected);
    void showPages(Menus tab);
};

}  // namespace qm
