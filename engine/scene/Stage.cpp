#include "engine/scene/Stage.h"

#include "engine/input/Input.h"

namespace qm {

Stage::Stage() : root_(Node::create()) {
    root_->onEnter();
}

Stage::~Stage() = default;

void Stage::shutDown() {
    // Nodes go first, while the services that their hooks and destructors call are still there.
    if (auto* stage = existingInstance()) stage->clear();
    destroyAllSingletons();
}

void Stage::clear() {
    Input::destroyInstance();
    root_->removeAllChildren();
    animated_.clear();
    releaseLeavers();
}

float Stage::pixelsPerUnit() const {
    const Size design = windowSize();
    return std::min(frameSize_.width / design.width, frameSize_.height / design.height);
}

Rect Stage::viewport() const {
    const Size size = windowSize() * pixelsPerUnit();
    return {frameSize_.center() - size.center(), size};
}

Vec2 Stage::frameToWorld(Vec2 pixel) const {
    return (Vec2{pixel.x, frameSize_.height - pixel.y} - viewport().origin()) / pixelsPerUnit();
}

void Stage::step(float seconds) {
    stepActions(seconds);
    Scheduler::getInstance()->update(seconds);
    releaseLeavers();
}

void Stage::stepActions(float seconds) {
    // Nodes that get their first action during the pass enlist in the fresh list and start next frame.
    auto stepping = std::exchange(animated_, {});
    std::erase_if(stepping, [seconds](const RefPtr<Node>& node) { return !node->stepActions(seconds); });
    stepping.insert(stepping.end(), animated_.begin(), animated_.end());
    animated_ = std::move(stepping);
}

void Stage::releaseLeavers() {
    // A destructor may remove further nodes.
    while (!leaving_.empty()) std::exchange(leaving_, {});
}

}  // namespace qm
