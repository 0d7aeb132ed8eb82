#pragma once

#include "framework/VScene.h"

namespace qm {

// The hub after start-up. A pupil with a grade passes straight through to the grade navigation; anyone else is
// offered the sign-in or the choice of a grade section.
// Intent: "target_data" (a jump to perform), "reload_tag" (handed on to the grade navigation).
class HomeScene : public VScene {
public:
    static RefPtr<HomeScene> create() { return makeRef<HomeScene>(); }

    // Performs a jump; an empty `target` stands for the data's own "target".
    void naviTo(const Json& targetData, std::string target);

protected:
    void willLoad() override;
    void willEnter() override;
    void willDiscover(const Json& data) override;

private:
    void trackVisit();
    void initGlobalMessage();
    void showLoginButton();
    void showStartBtn();
    void showTip();
    void listenForNotices();

    void start();
    void goOnAfterSignIn();
    void chooseGradeSection();
};

}  // namespace qm
