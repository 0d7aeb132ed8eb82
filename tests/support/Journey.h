#pragma once

#include <memory>
#include <vector>

#include "demo/service/DemoService.h"
#include "engine/shell/Application.h"
#include "framework/VDirector.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ScriptedHost.h"

namespace qm::test {

// The real library and renderer against the demo service, with a scripted host. Besides what a ScreenTest checks,
// a journey fails on any request that the service does not know or whose signature is wrong.
class Journey : public ScreenTest {
protected:
    Journey();
    ~Journey() override;

    // Starts the app as a host does.
    void launch();
    // Everything but the start scene: the folders wired, an empty world, keys, toasts and the start-up sheets.
    // The test then starts the screen that it is about.
    void launchWithoutScenes();
    // Ends the app and leaves the engine as in a new process, with the same data directory. Launch it again next.
    void quit();

    // Ends the app and starts it again in a window of 900 x 1200, taller than 4:3, whose screen is 2560 high.
    void relaunchInATallWindow();
    // Heights down the left edge, clear of the header, where nothing is drawn: what the backdrop leaves black.
    std::vector<int> bareHeights() const;

    // Signs in without the screens; after one of the launches.
    void logIn(const std::string& phone = demo::kDemoPhone, const std::string& password = demo::kDemoPassword);

    // The top scene, and its top panel, once one of that class has entered.
    template <class Scene>
    Scene* awaitScene() {
        return awaitScreen<Scene>([] { return VDirector::getInstance()->getCurrentScene(); });
    }
    template <class Panel>
    Panel* awaitPanel() {
        return awaitScreen<Panel>([] {
            const auto* scene = VDirector::getInstance()->getCurrentScene();
            return scene ? scene->getCurrentPanel() : nullptr;
        });
    }

    std::shared_ptr<ScriptedHost> hostHandle = std::make_shared<ScriptedHost>();
    ScriptedHost& host = *hostHandle;
    demo::DemoService service;
    std::unique_ptr<Application> app;
    // For a test that makes the app send what the service does not know or cannot verify.
    bool allowsWrongRequests = false;

private:
    template <class Screen>
    Screen* awaitScreen(const std::function<VSceneBase*()>& top) {
        const auto entered = [&] {
            return dynamic_cast<Screen*>(top()) && top()->state == VSceneBase::State::STATE_ENTERED;
        };
        pupil.waitUntil(entered, typeid(Screen).name());
        return static_cast<Screen*>(top());
    }
};

}  // namespace qm::test
