#include "framework/VScene.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Put.h"
#include "framework/StepQueue.h"
#include "framework/VDirector.h"

namespace qm {
namespace {

constexpr int kPanelLayerZ = 100000000;

}  // namespace

VScene::VScene() {
    blockTouches = true;
}

VScene::~VScene() {
    for (const auto& panel : panels_) panel->parentScene = nullptr;
}

void VScene::doStart(Node* layer, Method method) {
    panelStartCount_ = 0;
    panelLayer_ = nullptr;
    VSceneBase::doStart(layer, method);
}

void VScene::doFinish(Method method) {
    if (!isActive()) return;
    const auto finishSelf = [this, method] {
        for (const auto& fragment : std::exchange(fragments_, {})) fragment->doFinish(method);
        VSceneBase::doFinish(method);
        panelLayer_ = nullptr;
    };
    StepQueue::getInstance()
        ->addStep(this, [this, method] { finishTopPanel(method); })
        ->addStep(this, finishSelf)
        ->run();
}

void VScene::finish() {
    VDirector::getInstance()->finishScene(this);
}

void VScene::finishWithData(const Json& data) {
    VDirector::getInstance()->finishSceneWithPopData(this, data);
}

void VScene::removeAllChildren() {
    if (!root) return;
    root->removeChildrenIf([this](const Node& child) { return &child != panelLayer_; });
}

bool VScene::triggerKeyPress(int key) {
    const RefPtr<VScene> self(this);
    if (const RefPtr<VPanel> panel(getCurrentPanel()); panel) {
        if (panel->triggerKeyPress(key)) return true;
        if (key == KEY_BACK) {
            finishPanel(panel.get());
            return true;
        }
    }
    return VSceneBase::triggerKeyPress(key);
}

void VScene::triggerWillLoad() {
    VSceneBase::triggerWillLoad();
    VDirector::getInstance()->setCurrentSceneBase(this);
}

// Panels come back with their scene, unless the scene has just opened one of its own.
void VScene::triggerDidEnter() {
    if (panelStartCount_ == 0) startTopPanel(startMethod);
}

void VScene::triggerWillCover() {
    VDirector::getInstance()->unsetCurrentSceneBase(this);
    for (const auto fragments = fragments_; const auto& fragment : fragments) fragment->willCover();
    willCover();
}

void VScene::triggerWillDiscover(const Json& data) {
    for (const auto fragments = fragments_; const auto& fragment : fragments) fragment->willDiscover(data);
    willDiscover(data);
    VDirector::getInstance()->setCurrentSceneBase(this);
}

// Panels

VPanel* VScene::getCurrentPanel() const {
    return panels_.empty() ? nullptr : panels_.back().get();
}

void VScene::startPanel(RefPtr<VPanel> panel, int flags) {
    if (!panel || !isActive()) return;
    ++panelStartCount_;
    const auto method = (flags & START_REPLACE) ? METHOD_REPLACE : METHOD_FORWARD;

    const auto makeRoom = [this, method] {
        if (!isActive()) return;
        if (panels_.empty()) return triggerWillCover();
        finishTopPanel(method);
        if (method == METHOD_REPLACE) panels_.pop_back();
    };
    // A hook of the step before may have opened a panel in the meantime.
    const auto coverLatecomer = [this] { finishTopPanel(METHOD_FORWARD); };
    const auto open = [this, panel, method] {
        if (!isActive()) return;
        panels_.push_back(panel);
        startTopPanel(method);
    };
    StepQueue::getInstance()->addStep(this, makeRoom)->addStep(this, coverLatecomer)->addStep(this, open)->run();
}

void VScene::finishPanel(VPanel* panel) {
    finishPanelWithPopData(panel, {});
}

void VScene::finishPanelWithPopData(VPanel* panel, const Json& data) {
    if (!panel || panel != getCurrentPanel()) return;
    const auto close = [this, panel = RefPtr<VPanel>(panel), data] {
        if (panel.get() != getCurrentPanel()) return;
        closeTopPanel([this, data](bool wasShown) {
            if (auto* below = getCurrentPanel()) {
                below->popData = data;
                if (wasShown) startTopPanel(METHOD_BACK);
            } else {
                popData = data;
                if (wasShown) triggerWillDiscover(data);
            }
        });
    };
    StepQueue::getInstance()->addStep(this, close)->run();
}

void VScene::finishAllPanel() {
    if (panels_.empty()) return;
    const auto close = [this] {
        if (panels_.empty()) return;
        const bool single = panels_.size() == 1;
        panels_.erase(panels_.begin(), panels_.end() - 1);
        closeTopPanel([this, single](bool wasShown) {
            if (single && wasShown && panels_.empty()) triggerWillDiscover({});
        });
    };
    StepQueue::getInstance()->addStep(this, close)->run();
}

// Inside a step. A panel that was not shown belongs to a scene that is covered or still loading again: such a scene
// has no nodes to update, and brings its top panel back by itself when it enters.
void VScene::closeTopPanel(std::function<void(bool wasShown)> afterwards) {
    const bool wasShown = panels_.back()->isActive();
    finishTopPanel(METHOD_BACK);
    panels_.pop_back();
    StepQueue::getInstance()->addStep(this, [=, this] { afterwards(wasShown && isActive()); });
}

void VScene::finishTopPanel(Method method) {
    if (auto* panel = getCurrentPanel()) panel->doFinish(method);
}

void VScene::startTopPanel(Method method) {
    auto* panel = getCurrentPanel();
    if (!panel || panel->isActive()) return;
    if (!panelLayer_) panelLayer_ = put(Layer::create()).z(kPanelLayerZ).in(root);
    panel->doStart(this, panelLayer_, method);
}

// Fragments

void VScene::addFragment(RefPtr<VFragment> fragment, int z) {
    if (!fragment || (state != STATE_LOADED && state != STATE_ENTERED)) return;
    fragment->setParent(this);
    fragments_.push_back(fragment);
    fragment->doStart(root, startMethod, z);
}

void VScene::removeFragment(VFragment* fragment) {
    const auto found = std::ranges::find(fragments_, fragment, &RefPtr<VFragment>::get);
    if (found == fragments_.end()) return;
    const auto removed = std::move(*found);
    fragments_.erase(found);
    removed->doFinish(METHOD_REPLACE);
}

void VScene::removeFragmentByName(const std::string& fragmentName) {
    removeFragment(getFragmentByName(fragmentName));
}

VFragment* VScene::getFragmentByName(const std::string& fragmentName) const {
    const auto found = std::ranges::find_if(fragments_, [&](const auto& each) { return each->name == fragmentName; });
    return found == fragments_.end() ? nullptr : found->get();
}

}  // namespace qm
