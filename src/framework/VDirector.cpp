#include "framework/VDirector.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "framework/StepQueue.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"

namespace qm {
namespace {

using enum VSceneBase::Method;

constexpr float kSecondPressWindow = 1.5f;
constexpr float kTimeToFlush = 0.1f;

// Queues the steps in order and runs them.
template <class... Steps>
void runSteps(Steps... steps) {
    auto* queue = StepQueue::getInstance();
    (queue->addStep(nullptr, std::move(steps)), ...);
    queue->run();
}

}  // namespace

VDirector::VDirector()
    : pump_("dump_cache_info", {.interval = 0.5f, .delay = 0.1f},
            [this] { std::erase_if(keyPressListeners_, [](const auto& listener) { return !listener->callback; }); }) {}

VDirector::~VDirector() {
    if (auto* input = Input::existingInstance()) input->removeKeyListener(this);
    if (auto* events = VEventDispatcher::existingInstance()) events->removeEventListener(this);
}

void VDirector::createWorld() {
    if (world_) world_->removeFromParent();
    world_ = put(Layer::create()).named("world").in(Stage::getInstance()->root());
    worldLower_ = put(Layer::create()).in(world_);
    worldScenes_ = put(Layer::create()).in(world_);
    worldSky_ = put(Layer::create()).in(world_);
}

void VDirector::appFinishLoading() {
    // Both registries keep one entry per owner.
    Input::getInstance()->setKeyListener(this, [this](Key key) { onKeyReleased(key); });
    auto* events = VEventDispatcher::getInstance();
    events->addEventListener(
        "message", [this](const Json& text) { toast(text.asString(), kToastSuccess); }, this);
    events->addEventListener(
        "message_error", [this](const Json& text) { toast(text.asString(), kToastError); }, this);
}

// The stack

void VDirector::startScene(RefPtr<VScene> scene, int flags) {
    startMultiScene({std::move(scene)}, flags);
}

void VDirector::startMultiScene(std::vector<RefPtr<VScene>> scenes, int flags) {
    std::erase_if(scenes, [](const auto& scene) { return !scene; });
    if (scenes.empty()) return;
    const auto method = (flags & START_REPLACE) ? METHOD_REPLACE : METHOD_FORWARD;
    const auto makeRoom = [this, method] {
        finishTop(method);
        if (method == METHOD_REPLACE) popDownTo(getStackSize() - 1);
    };
    // The willExit of the step before may have started a scene in the meantime.
    const auto coverLatecomer = [this] { finishTop(METHOD_FORWARD); };
    const auto push = [this, scenes, method] {
        sceneStack_.insert(sceneStack_.end(), scenes.begin(), scenes.end());
        startTop(method);
    };
    runSteps(makeRoom, coverLatecomer, push);
}

void VDirector::replaceAndPopTo(RefPtr<VScene> scene, int index) {
    if (!scene) return;
    const auto push = [this, scene] {
        sceneStack_.push_back(scene);
        startTop(METHOD_FORWARD);
    };
    runSteps([this] { finishTop(METHOD_BACK); }, [this, index] { popDownTo(index); }, push);
}

void VDirector::popSceneTo(int index, bool finishPanels, bool alsoPanels) {
    if (index >= getStackSize()) return;
    const bool closePanels = finishPanels && alsoPanels;
    if (index < 0 || index == getStackSize() - 1) return restartTop(METHOD_BACK, closePanels);

    const auto uncover = [this, index, closePanels] {
        popDownTo(index + 1);
        restartTop(METHOD_BACK, closePanels);
    };
    runSteps([this] { finishTop(METHOD_BACK); }, uncover);
}

void VDirector::popSceneTo(VScene* scene) {
    const auto found = std::ranges::find(sceneStack_, scene, &RefPtr<VScene>::get);
    if (found != sceneStack_.end()) popSceneTo(static_cast<int>(found - sceneStack_.begin()), false, false);
}

void VDirector::reloadCurrentScene(const std::string& tag, bool finishPanels) {
    if (sceneStack_.empty()) return;
    getCurrentScene()->setIntent("reload_scene_tag", tag);
    restartTop(METHOD_REPLACE, finishPanels);
}

void VDirector::finishScene(VScene* scene) {
    finishSceneWithPopData(scene, {});
}

void VDirector::finishSceneWithPopData(VScene* scene, const Json& data) {
    // A late callback of a scene that was covered or closed meanwhile must not end the app.
    if (!scene || scene != getCurrentScene()) return;
    if (getStackSize() == 1 && directEnd_) return end();

    const auto uncover = [this, data] {
        if (auto* below = getCurrentScene()) below->popData = data;
        startTop(METHOD_BACK);
    };
    runSteps([this, scene = RefPtr<VScene>(scene), uncover] {
        // An earlier step of the same hook may have closed or covered it already.
        if (scene.get() != getCurrentScene()) return;
        if (getStackSize() == 1 && directEnd_) return end();
        finishTop(METHOD_BACK);
        sceneStack_.pop_back();
        runSteps(uncover);
    });
}

void VDirector::startPanel(RefPtr<VPanel> panel, int flags) {
    if (auto* scene = getCurrentScene()) scene->startPanel(std::move(panel), flags);
}

void VDirector::finishTop(VSceneBase::Method method) {
    if (auto* scene = getCurrentScene()) scene->doFinish(method);
}

void VDirector::startTop(VSceneBase::Method method) {
    if (auto* scene = getCurrentScene(); scene && !scene->isActive()) scene->doStart(worldScenes_, method);
}

void VDirector::restartTop(VSceneBase::Method method, bool closePanels) {
    const auto closeAllPanels = [this, closePanels] {
        if (closePanels && getCurrentScene()) getCurrentScene()->finishAllPanel();
    };
    runSteps(
        closeAllPanels, [this, method] { finishTop(method); }, [this, method] { startTop(method); });
}

// Covered scenes are finished already; only one that a willExit started on the way still needs it.
void VDirector::popDownTo(int size) {
    while (getStackSize() > std::max(size, 0)) {
        finishTop(METHOD_BACK);
        sceneStack_.pop_back();
    }
}

VScene* VDirector::getCurrentScene() const {
    return sceneStack_.empty() ? nullptr : sceneStack_.back().get();
}

VScene* VDirector::getSceneByName(const std::string& name) const {
    const auto found = std::ranges::find_if(sceneStack_, [&](const auto& scene) { return scene->name == name; });
    return found == sceneStack_.end() ? nullptr : found->get();
}

int VDirector::getSceneIndexByName(const std::string& name) const {
    const auto found = std::ranges::find(sceneStack_, getSceneByName(name), &RefPtr<VScene>::get);
    return found == sceneStack_.end() ? 0 : static_cast<int>(found - sceneStack_.begin());
}

void VDirector::unsetCurrentSceneBase(VSceneBase* screen) {
    if (currentSceneBase_ == screen) currentSceneBase_ = nullptr;
}

// Keys

void VDirector::addKeyPressListener(KeyPressListener listener, const void* owner) {
    keyPressListeners_.push_back(std::make_shared<KeyListener>(KeyListener{owner, std::move(listener)}));
}

void VDirector::removeKeyPressListener(const void* owner) {
    for (const auto& listener : keyPressListeners_) {
        if (listener->owner == owner) listener->callback = nullptr;
    }
}

void VDirector::onKeyReleased(Key key) {
    if (!world_ || !world_->isVisible()) return;
    if (key == Key::Back && hooks.playClickSound) hooks.playClickSound();
    onKeyPress(key == Key::Enter ? KEY_DPAD_CENTER : static_cast<int>(key));
}

void VDirector::onKeyPress(int key) {
    for (const auto listeners = keyPressListeners_; const auto& listener : listeners) {
        if (const auto callback = listener->callback; callback && callback(key)) return;
    }
    if (auto* scene = getCurrentScene(); scene && scene->triggerKeyPress(key)) return;
    if (key != KEY_BACK) return;
    if (getStackSize() >= 2) return finishScene(getCurrentScene());
    onBackOnLastScene();
}

void VDirector::onBackOnLastScene() {
    if (exitArmed_ || directEnd_) return end();
    exitArmed_ = true;
    world_->scheduleOnce("back_end_schedule", kSecondPressWindow, [this] { exitArmed_ = false; });
    VMessage::getInstance()->dispatchOnce("back_exit");
    if (hooks.showExitPrompt) hooks.showExitPrompt("再按一次退出晴岚屋");
}

void VDirector::end() {
    if (hooks.flushBeforeExit) hooks.flushBeforeExit();
    auto* stage = Stage::getInstance();
    auto* scheduler = Scheduler::getInstance();
    // Further presses must not put the end off.
    if (scheduler->isScheduled(stage, "close")) return;
    scheduler->scheduleOnce(stage, "close", kTimeToFlush, [stage] { stage->end(); });
}

// Toasts

void VDirector::toast(const std::string& text, int type) {
    if (hooks.makeToast) put(hooks.makeToast(text, type)).named("toast").in(worldSky_);
}

void VDirector::withdrawToast(const std::string& text) {
    if (!worldSky_) return;
    const auto says = [&](const Node& toast) {
        return std::ranges::any_of(toast.children(), [&](const RefPtr<Node>& part) {
            const auto* label = dynamic_cast<const Label*>(part.get());
            return label && label->getString() == text;
        });
    };
    for (const auto toasts = worldSky_->children(); const auto& toast : toasts) {
        if (toast->name() == "toast" && says(*toast)) toast->removeFromParent();
    }
}

void VDirector::toast(const std::string& title, const std::string& content, float seconds) {
    if (!worldSky_ || !hooks.makeTitledToast) return;
    worldSky_->removeChildByName("toast_long_box");
    put(hooks.makeTitledToast(title, content, seconds)).named("toast_long_box").in(worldSky_);
}

}  // namespace qm
