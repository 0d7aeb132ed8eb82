#include "framework/VPanel.h"

#include "engine/render/ColorLayer.h"
#include "engine/scene/Put.h"
#include "framework/VDirector.h"

namespace qm {

VPanel::VPanel() {
    blockTouches = true;
}

void VPanel::doStart(VScene* scene, Node* layer, Method method) {
    parentScene = scene;
    doStart(layer, method);
}

void VPanel::finish() {
    if (parentScene) parentScene->finishPanel(this);
}

void VPanel::finishWithData(const Json& data) {
    if (parentScene) parentScene->finishPanelWithPopData(this, data);
}

void VPanel::setBackground(Color color) {
    if (!root) return;
    root->removeChildByName("background");
    put(ColorLayer::create(color)).named("background").z(-1).in(root);
}

void VPanel::triggerWillLoad() {
    VSceneBase::triggerWillLoad();
    VDirector::getInstance()->setCurrentSceneBase(this);
}

}  // namespace qm
