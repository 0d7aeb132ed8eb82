/*
 * Fills the director's hooks with functions from other folders, so that the framework can use them
 * without including them.
 */
#include "app/Wiring.h"

#include "framework/VDirector.h"
#include "navigation/start/ScrollTips.h"
#include "platform/AudioManager.h"
#include "platform/PlatformUtils.h"
#include "services/logs/Stat.h"
#include "ui/overlays/Toasts.h"

namespace qm {

void wireFolders() {
    auto& hooks = VDirector::getInstance()->hooks;
    hooks.makeToast = makeToast;
    hooks.makeTitledToast = makeTitledToast;
    // The manager is looked up when a click sounds, not during the wiring.
    hooks.playClickSound = [] { AudioManager::getInstance()->playEffect("click.mp3"); };
    hooks.showExitPrompt = PlatformUtils::toast;
    hooks.flushBeforeExit = [] { Stat::getInstance()->flush(); };
    hooks.pickLoadingTip = [] { return ScrollTips::getInstance()->getATip(); };
}

}  // namespace qm
