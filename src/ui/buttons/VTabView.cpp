#include "ui/buttons/VTabView.h"

#include <algorithm>

namespace qm {

RefPtr<VTabView> VTabView::create() {
    return makeRef<VTabView>();
}

VTabView::~VTabView() {
    // A button placed elsewhere may outlive the view.
    for (const auto& tab : tabs_) tab.button->clickCallback = nullptr;
}

void VTabView::addMenu(RefPtr<VButtonBase> button, const std::string& name) {
    if (!button) return;
    if (!button->parent()) addChild(button);
    button->clickCallback = [this, name] { switchTo(name); };
    tabs_.push_back({.button = button, .name = name});
    button->setEnabled(true);
}

void VTabView::switchTo(const std::string& name) {
    const RefPtr<Node> keepAlive = this;
    // By index, since a callback may add tabs.
    bool switched = false;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].name != name || tabs_[i].selected) continue;
        switched = true;
        tabs_[i].selected = true;
        tabs_[i].button->setEnabled(false);
        if (const auto callback = switchCallback) callback(name);
        // The callback went on to another tab, which has released the rest.
        if (!tabs_[i].selected) return;
    }
    for (size_t i = 0; switched && i < tabs_.size(); ++i) {
        if (tabs_[i].name == name || !tabs_[i].selected) continue;
        tabs_[i].selected = false;
        tabs_[i].button->setEnabled(true);
    }
}

void VTabView::switchToNext() {
    const auto tab = selectedTab();
    if (tabs_.end() - tab > 1) switchTo(std::string(tab[1].name));
}

void VTabView::switchToPrev() {
    const auto tab = selectedTab();
    if (tab != tabs_.end() && tab != tabs_.begin()) switchTo(std::string(tab[-1].name));
}

void VTabView::focus() {
    if (const auto tab = selectedTab(); tab != tabs_.end()) tab->button->focus();
}

std::vector<VTabView::TabMenuItem>::iterator VTabView::selectedTab() {
    return std::ranges::find(tabs_, true, &TabMenuItem::selected);
}

}  // namespace qm
