/*
 * Shows the prompt on entering; its close callback and the back key both finish the panel with the
 * answer false.
 */
#include "products/reading/DianDuNoWifiPanel.h"

#include "services/screen/NoWifiPrompt.h"

namespace qm {

void DianDuNoWifiPanel::willEnter() {
    const auto decline = [this] { finishWithData({{"comfirm", false}}); };
    addNoWifiPrompt(this, "需要下载音频和图片资源才能继续。")->closeCallback = decline;
    keyPress = [decline](int key) {
        if (key != KEY_BACK) return false;
        decline();
        return true;
    };
}

}  // namespace qm
