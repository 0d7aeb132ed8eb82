#pragma once

#include <functional>
#include <vector>

#include "framework/VFragment.h"
#include "framework/VPanel.h"
#include "framework/VSceneBase.h"

namespace qm {

/// A full screen on the director's stack, with its own stack of panels and its fragments.
class VScene : public VSceneBase {
public:
    VScene();
    ~VScene() override;

    void finish() override;
    void finishWithData(const Json& data) override;
    /// Spares the open panels.
    void removeAllChildren() override;

    /// Opens a panel over the scene or over its top panel; with START_REPLACE, in place of that panel.
    void startPanel(RefPtr<VPanel> panel, int flags = 0);
    /// Closes the panel if it is the top one.
    void finishPanel(VPanel* panel);
    void finishPanelWithPopData(VPanel* panel, const Json& data);
    /// The scene gets willDiscover only when a single panel was open.
    void finishAllPanel();
    VPanel* getCurrentPanel() const;
    /// No panel is open.
    bool isInForground() const { return panels_.empty(); }

    /// From willEnter on. A fragment added inside a hook enters after that hook has returned.
    void addFragment(RefPtr<VFragment> fragment, int z = 0);
    void removeFragment(VFragment* fragment);
    void removeFragmentByName(const std::string& fragmentName);
    VFragment* getFragmentByName(const std::string& fragmentName) const;

    void doStart(Node* layer, Method method) override;
    void doFinish(Method method) override;
    bool triggerKeyPress(int key) override;

protected:
    /// A panel opens over the scene, which keeps its nodes.
    virtual void willCover() {}
    /// The last panel closed with this data. Not called when a covering scene closes: that restarts this one.
    virtual void willDiscover(const Json& /*data*/) {}

    void triggerWillLoad() override;
    void triggerDidEnter() override;

private:
    void triggerWillCover();
    void triggerWillDiscover(const Json& data);
    void startTopPanel(Method method);
    void finishTopPanel(Method method);
    void closeTopPanel(std::function<void(bool wasShown)> afterwards);

    Layer* panelLayer_ = nullptr;
    std::vector<RefPtr<VPanel>> panels_;
    std::vector<RefPtr<VFragment>> fragments_;
    int panelStartCount_ = 0;
};

}  // namespace qm
