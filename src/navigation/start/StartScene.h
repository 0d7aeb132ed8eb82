#pragma once

#include "framework/VScene.h"

namespace qm {

// The first scene: shows the logo while the global sheets load and the account is restored, each as a start task.
// When the last task ends it hands over to the launch intent's target or to the home scene.
class StartScene : public VScene {
public:
    static RefPtr<StartScene> create() { return makeRef<StartScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    void incStartTask();
    void decStartTask();
    // Begins a start task and gives the callback that ends it.
    std::function<void()> startTask();

    void loadStyle();
    // False, with nothing loaded, when a downloaded style is incomplete or damaged.
    bool loadGlobalTexture(const std::string& style, const std::string& version, const std::string& subversion);
    void restoreAccount();
    void restorePartnerAccount();
    void onStart();

    int startTasks_ = 0;
    bool started_ = false;
};

}  // namespace qm
