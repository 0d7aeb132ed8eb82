#include "hosts/desktop/overlay/HostToast.h"

#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "hosts/desktop/overlay/HostLook.h"

namespace qm {

void showHostToast(const std::string& text) {
    constexpr const char* kName = "host_toast";
    constexpr float kSeconds = 2;
    Node* root = Stage::getInstance()->root();
    root->removeChildByName(kName);

    auto label = Label::create(text, "Arial", 40);
    auto* toast = put(roundedPlate({label->width() + 96, 96}, 48, {48, 52, 64, 235}))
                      .at(windowSize().width / 2, 150)
                      .z(kHostToastZ)
                      .named(kName)
                      .in(root);
    put(label).centeredIn(toast);
    toast->scheduleOnce("hide", kSeconds, [toast] { toast->removeFromParent(); });
}

}  // namespace qm
