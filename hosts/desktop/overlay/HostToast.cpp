#include "hosts/desktop/overlay/HostToast.h"

#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "hosts/desktop/overlay/HostLook.h"

namespace qm {
namespace {

// A back press shows its line while the exit reminder or the update offer stays open, and even on the shortest
// screen their lowest buttons end some 120 units above the bottom edge: the line keeps to the band beneath them.
constexpr float kHeight = 84;
constexpr float kBottom = 24;

}  // namespace

void showHostToast(const std::string& text) {
    constexpr const char* kName = "host_toast";
    constexpr float kSeconds = 2;
    Node* root = Stage::getInstance()->root();
    root->removeChildByName(kName);

    auto label = Label::create(text, "Arial", 40);
    auto* toast = put(roundedPlate({label->width() + kHeight, kHeight}, kHeight / 2, {48, 52, 64, 235}))
                      .at(windowSize().width / 2, kBottom + kHeight / 2)
                      .z(kHostToastZ)
                      .named(kName)
                      .in(root);
    put(label).centeredIn(toast);
    toast->scheduleOnce("hide", kSeconds, [toast] { toast->removeFromParent(); });
}

}  // namespace qm
