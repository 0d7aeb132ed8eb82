#pragma once

#include <gmock/gmock.h>

#include "net/VDataRequest.h"
#include "platform/Settings.h"
#include "tests/support/Journey.h"

namespace qm::test {

// The running app with one empty scene.
class EmptySceneTest : public Journey {
protected:
    EmptySceneTest() { launchEmpty(); }

    void launchEmpty() {
        launchWithoutScenes();
        VDirector::getInstance()->startScene(makeRef<VScene>());
    }

    static void useSettings(std::string_view dataJson) {
        Settings::getInstance()->reset({{"data", Json::parse(dataJson)}});
    }

    void finishRequests() {
        pupil.step().waitUntil([] { return VDataRequest::getInstance()->isIdle(); }, "the end of the requests");
    }

    // From now on, each toast of the app is added to `toasts` with its type.
    void recordToasts() {
        auto& makeToast = VDirector::getInstance()->hooks.makeToast;
        makeToast = [this, original = makeToast](const std::string& text, int type) {
            toasts.emplace_back(text, type);
            return original(text, type);
        };
    }

    std::vector<std::pair<std::string, int>> toasts;
};

}  // namespace qm::test
