#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "ui/buttons/VButtonBase.h"

namespace qm {

// Turns buttons into a tab bar: the selected tab's button is disabled, so its disabled face is the "selected" look.
class VTabView : public Layer {
public:
    static RefPtr<VTabView> create();
    ~VTabView() override;

    // Takes over the button's click callback. A button that has no parent yet becomes a child of this view.
    void addMenu(RefPtr<VButtonBase> button, const std::string& name);

    // A name that is already selected, or that no tab carries, changes nothing.
    void switchTo(const std::string& name);
    void switchToNext();
    void switchToPrev();
    // Focuses the selected tab's button.
    void focus();

    // Runs before the previous tab is released.
    std::function<void(const std::string& name)> switchCallback;

private:
    struct TabMenuItem {
        bool selected = false;
        RefPtr<VButtonBase> button;
        std::string name;
    };

    std::vector<TabMenuItem>::iterator selectedTab();

    std::vector<TabMenuItem> tabs_;
};

}  // namespace qm
