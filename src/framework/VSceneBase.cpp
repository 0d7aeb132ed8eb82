/*
 * Runs a screen through one start and one finish. doStart hangs a fresh root on the given layer
 * and queues willLoad, then a step that waits for pending tasks. The last decreaseTask calls
 * enter(), which queues the hooks that build the nodes. doFinish queues willExit and then the
 * teardown. Since a hook may close its own screen, the queued start steps check `state` again
 * before acting, and a step that belongs to a closed screen does nothing.
 */
#include "framework/VSceneBase.h"

#include <utility>

#include "engine/scene/Stage.h"
#include "framework/OwnerRelease.h"
#include "framework/StepQueue.h"
#include "framework/TextureManager.h"
#include "framework/VDirector.h"

namespace qm {
namespace {

constexpr const char* kLoadingName = "_vscene_base_loading_";

}  // namespace

void VSceneBase::setIntent(const std::string& key, Json value) {
    intent.at(key) = std::move(value);
}

void VSceneBase::setInstanceData(const std::string& key, Json value) {
    instanceData.at(key) = std::move(value);
}

bool VSceneBase::hasPopData(const std::string& key) const {
    return popData.has(key);
}

void VSceneBase::doStart(Node* layer, Method method) {
    doStart(layer, method, 0);
}

void VSceneBase::doStart(Node* layer, Method method, int z) {
    startMethod = method;
    // Tasks of an earlier start will never end: their callbacks went when it finished.
    taskCount = 0;
    prepareRoot();
    layer->addChild(root, z);
    state = STATE_LOADING;

    const auto load = [this] {
        if (state == STATE_LOADING) triggerWillLoad();
    };
    // The paired increase and decrease let decreaseTask decide on entering even when nothing was
    // declared: 0, 1, 0 enters at once. With two images pending the count goes 2, 3, 2, and the
    // callback of the second image enters. The state must change first, because decreaseTask
    // enters only from STATE_WAITING.
    const auto wait = [this] {
        if (state != STATE_LOADING) return;
        state = STATE_WAITING;
        increaseTask();
        decreaseTask();
    };
    StepQueue::getInstance()->addStep(this, load)->addStep(this, wait)->run();
}

// The preset handler is saved only when there is no root. If a root is still there, keyPress may
// already hold a hook's handler, which must not become the preset.
void VSceneBase::prepareRoot() {
    if (root) {
        root->removeFromParent();
    } else {
        presetKeyPress_ = keyPress;
    }
    ownedRoot_ = Layer::create();
    root = ownedRoot_.get();
    root->addTouchListener(true)->onBegan = [this](Touch&) { return blockTouches; };
}

void VSceneBase::increaseTask() {
    ++taskCount;
}

// A task that ends while willLoad still runs may bring the count to zero, but it doesn't enter, as
// willLoad may declare more.
void VSceneBase::decreaseTask() {
    if (--taskCount <= 0 && state == STATE_WAITING) enter();
}

void VSceneBase::enter() {
    state = STATE_LOADED;
    root->removeChildByName(kLoadingName);

    const auto build = [this] {
        if (state == STATE_LOADED) triggerWillEnter();
    };
    // Skipped when willEnter closed the screen, so that STATE_FINISHING isn't overwritten with
    // STATE_ENTERED.
    const auto settle = [this] {
        if (state != STATE_LOADED) return;
        state = STATE_ENTERED;
        triggerDidEnter();
    };
    StepQueue::getInstance()
        ->addStep(this, [this] { triggerDidLoad(); })
        ->addStep(this, build)
        ->addStep(this, settle)
        ->run();
}

void VSceneBase::addDependImage(const std::string& image) {
    if (state != STATE_LOADING) return;
    increaseTask();
    TextureManager::getInstance()->addFrame(
        image, [this] { decreaseTask(); }, this);
}

void VSceneBase::addDependTexture(const std::string& plist, const std::string& image) {
    if (state != STATE_LOADING) return;
    increaseTask();
    TextureManager::getInstance()->addFramesWithFile(
        plist, image, [this] { decreaseTask(); }, this);
}

void VSceneBase::addDependSheet(const std::string& sheet) {
    addDependTexture(sheet + ".plist", sheet + ".png");
}

// Takes away an earlier loading node first, so a null node just clears it. The name is how enter()
// finds the node again.
void VSceneBase::setLoading(RefPtr<Node> node) {
    if (root) root->removeChildByName(kLoadingName);
    if (state != STATE_LOADING || !node) return;
    node->setName(kLoadingName);
    root->addChild(node);
}

// The state changes before the steps are queued: a second call then stops at isActive, and start
// steps still waiting drop out. finishMethod is set first because isLeaving reads it inside
// willExit.
void VSceneBase::doFinish(Method method) {
    if (!isActive()) return;
    finishMethod = method;
    state = STATE_FINISHING;
    StepQueue::getInstance()
        ->addStep(this, [this] { triggetWillExit(); })
        ->addStep(this, [this] { tearDown(); })
        ->run();
}

// Runs as a step after willExit, so that hook still finds its nodes and root.
void VSceneBase::tearDown() {
    OwnerRelease::getInstance()->release(this);
    VDirector::getInstance()->unsetCurrentSceneBase(this);
    // A handler that a hook installed points at nodes that are about to go.
    keyPress = presetKeyPress_;
    root->removeFromParent();
    root = nullptr;
    ownedRoot_ = nullptr;
    state = STATE_FINISHED;
    // The click or reply that closed the screen is usually still running inside it.
    Stage::getInstance()->keepUntilFrameEnd(this);
}

void VSceneBase::finishWithData(const Json& /*data*/) {
    finish();
}

void VSceneBase::finishWithError(const std::string& message) {
    VDirector::getInstance()->toast(message, kToastError);
    finish();
}

void VSceneBase::removeAllChildren() {
    if (root) root->removeAllChildren();
}

// The handler may close this screen, and tearDown then reassigns keyPress. The reference keeps the
// object, and the copy keeps the running handler, until the call returns.
bool VSceneBase::triggerKeyPress(int key) {
    const RefPtr<VSceneBase> self(this);
    const auto listener = keyPress;
    return listener && listener(key);
}

}  // namespace qm
