/*
 * Keeps a tree of nodes in which a parent holds references to its children and each child a bare
 * pointer back. Setters only mark the transform or the child order stale, and the next reader
 * recomputes it. Entering and leaving the stage run from a node down through its children, with
 * callbacks that may change the tree on the way. For that reason a child taken out is handed to
 * the Stage until the frame ends. Actions run only on stage, in steps, while timers go through the
 * Scheduler under the node as owner.
 */
#include "engine/scene/Node.h"

#include <numbers>

#include "engine/scene/Stage.h"

namespace qm {
namespace {

// Visits a copy of the children, since `visitor` may add or remove some; those removed meanwhile are skipped.
template <class Visitor>
void forEachChild(const Node& parent, Visitor visitor) {
    for (const auto& child : std::vector(parent.children())) {
        if (child->parent() == &parent) visitor(*child);
    }
}

}  // namespace

RefPtr<Node> Node::create(Size size) {
    auto node = makeRef<Node>();
    node->setSize(size);
    return node;
}

Node::Node() = default;

// Children may live on through other references, so their pointers back are cleared before this
// node is gone.
Node::~Node() {
    unscheduleAll();
    for (const auto& child : children_) child->parent_ = nullptr;
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    transformStale_ = true;
}

void Node::setSize(Size size) {
    size_ = size;
    transformStale_ = true;
}

void Node::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    transformStale_ = true;
}

void Node::setScale(float x, float y) {
    scale_ = {x, y};
    transformStale_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformStale_ = true;
}

void Node::placeByCorner() {
    placedByCorner_ = true;
    transformStale_ = true;
}

// Scale applies first, then rotation, and the translation last, chosen so that the anchor point
// stays put under both. For a 100 x 50 node with a centred anchor, scale 2 and position (10, 20),
// the pivot is (50, 25) and scales to (100, 50). The origin is then (-90, -30), or (-40, -5) when
// placed by corner.
const Transform& Node::toParentTransform() const {
    if (!std::exchange(transformStale_, false)) return transform_;
    transform_ = {scale_.x, 0, 0, scale_.y, 0, 0};
    if (rotation_ != 0) {
        const float radians = -rotation_ * std::numbers::pi_v<float> / 180;
        const float cos = std::cos(radians);
        const float sin = std::sin(radians);
        transform_ = Transform{cos, sin, -sin, cos, 0, 0} * transform_;
    }
    const Vec2 pivot{anchor_.x * size_.width, anchor_.y * size_.height};
    const Vec2 origin = (placedByCorner_ ? position_ + pivot : position_) - transform_.apply(pivot);
    transform_.tx = origin.x;
    transform_.ty = origin.y;
    return transform_;
}

Transform Node::toWorldTransform() const {
    return parent_ ? parent_->toWorldTransform() * toParentTransform() : toParentTransform();
}

bool Node::isClippedAt(Vec2 world) const {
    // Starts at the parent, since a node's own clipping does not hide the node itself.
    for (const Node* node = parent_; node; node = node->parent_) {
        if (node->clipsChildren() && !node->containsWorldPoint(world)) return true;
    }
    return false;
}

bool Node::isShown() const {
    return visible_ && (!parent_ || parent_->isShown());
}

void Node::setOpacity(int opacity) {
    opacity_ = std::clamp(opacity, 0, 255);
}

int Node::displayedOpacity() const {
    // The parent's flag decides, not the node's, and the climb ends at the first parent that does
    // not cascade. Division truncates: 128 under a displayed 128 gives 16384 / 255 = 64.
    return parent_ && parent_->cascadeOpacity_ ? opacity_ * parent_->displayedOpacity() / 255 : opacity_;
}

Color Node::displayedColor() const {
    const Color tint = parent_ && parent_->cascadeColor_ ? color_ * parent_->displayedColor() : color_;
    return tint.withAlpha(displayedOpacity());
}

void Node::setZOrder(int z) {
    if (std::exchange(zOrder_, z) != z && parent_) parent_->orderStale_ = true;
}

const std::vector<RefPtr<Node>>& Node::children() const {
    if (std::exchange(orderStale_, false)) {
        // Stable, so that children of equal z keep the order in which they were added.
        std::ranges::stable_sort(children_, {}, [](const RefPtr<Node>& child) { return child->zOrder_; });
    }
    return children_;
}

void Node::addChild(RefPtr<Node> child) {
    if (!child) return;
    // Detached rather than removed, so that its actions and timers survive the move to a new
    // parent.
    if (child->parent_) child->detach();
    // Appending keeps a sorted list sorted unless the newcomer belongs before the last child, so
    // only then is a sort due.
    if (!children_.empty() && child->zOrder_ < children_.back()->zOrder_) orderStale_ = true;
    child->parent_ = this;
    children_.push_back(child);
    if (onStage_) child->onEnter();
}

void Node::addChild(RefPtr<Node> child, int z) {
    if (child) child->setZOrder(z);
    addChild(std::move(child));
}

// The child stays valid after leaving the list, because takeOut has the Stage keep it; endActivity
// relies on that.
void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    takeOut(child);
    child->endActivity();
}

void Node::removeAllChildren() {
    removeChildrenIf([](const Node&) { return true; });
}

// Taking the children out one by one would search and shift the list once for each.
void Node::removeChildrenIf(const std::function<bool(const Node&)>& leaves) {
    bool any = false;
    forEachChild(*this, [&](Node& child) {
        if (!leaves(child)) return;
        Stage::getInstance()->keepUntilFrameEnd(&child);
        if (child.onStage_) child.onExit();
        // The exit callback may have moved the child elsewhere already; it is then no longer this
        // node's to end.
        if (child.parent_ != this) return;
        child.parent_ = nullptr;
        child.leaving_ = true;
        child.endActivity();
        any = true;
    });
    // A child that a callback added again meanwhile is in the list twice, and keeps its later place.
    if (any) {
        std::erase_if(children_, [this](const RefPtr<Node>& child) {
            // The exchange clears the mark at the first entry met, so a second entry of the same
            // child is found unmarked and stays.
            return std::exchange(child->leaving_, false) || child->parent_ != this;
        });
    }
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

RefPtr<Node> Node::detach() {
    if (parent_) parent_->takeOut(this);
    return this;
}

void Node::takeOut(Node* child) {
    Stage::getInstance()->keepUntilFrameEnd(child);
    if (child->onStage_) child->onExit();
    // The exit callback may itself have taken the child out, and then there is nothing left to
    // erase.
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    // From the back, so that taking many children out last first costs no more than adding them did.
    const auto held = std::ranges::find(children_.rbegin(), children_.rend(), child, &RefPtr<Node>::get);
    // A reverse iterator's base lies one past its element, so it is stepped once more before the
    // conversion.
    children_.erase(std::next(held).base());
}

void Node::endActivity() {
    stopAllActions();
    unscheduleAll();
    for (const auto& child : children_) child->endActivity();
}

Node* Node::child(std::string_view name) const {
    for (const auto& child : children()) {
        // An empty name matches nothing, not the first unnamed child.
        if (!name.empty() && child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::childByTag(int tag) const {
    for (const auto& child : children()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::find(std::string_view name) const {
    return name.empty() ? nullptr : findIf([name](const Node& node) { return node.name_ == name; });
}

// Depth first in z order: a child is tested before its descendants, and those before its next
// sibling. The node itself is not tested.
Node* Node::findIf(const std::function<bool(const Node&)>& matches) const {
    for (const auto& child : children()) {
        if (matches(*child)) return child;
        if (auto* found = child->findIf(matches)) return found;
    }
    return nullptr;
}

void Node::onEnter() {
    // Set before the callback, so that a child added there enters at once through addChild; the
    // loop below then skips it. The loop also stops entering children once one of the callbacks
    // has taken this node off the stage.
    onStage_ = true;
    enlistForActions();
    if (enterCallback) enterCallback();
    forEachChild(*this, [this](Node& child) {
        if (onStage_ && !child.onStage_) child.onEnter();
    });
}

void Node::onExit() {
    onStage_ = false;
    if (exitCallback) exitCallback();
    forEachChild(*this, [](Node& child) {
        if (child.onStage_) child.onExit();
    });
}

// Off stage the action is started but not stepped until onEnter enlists the node. The pointer
// returned is borrowed from the list, which holds the reference.
Action* Node::runAction(RefPtr<Action> action, int tag) {
    if (!action) return nullptr;
    actions_.push_back({action, tag});
    enlistForActions();
    action->startWithTarget(this);
    return action;
}

void Node::stopAction(const Action* action) {
    for (auto& running : actions_) {
        // The slot is emptied, not erased, because stepActions may be walking the list by index;
        // it sweeps out empty slots afterwards.
        if (running.action.get() == action) running.action.reset();
    }
}

void Node::stopActionByTag(int tag) {
    for (auto& running : actions_) {
        if (running.tag == tag) running.action.reset();
    }
}

void Node::stopAllActions() {
    // An action's captures may hold the last reference to a node whose removal is under way.
    for (auto& running : actions_) {
        if (running.action) Stage::getInstance()->keepUntilFrameEnd(std::exchange(running.action, nullptr));
    }
}

bool Node::isRunningAction(int tag) const {
    return std::ranges::any_of(actions_, [tag](const auto& running) { return running.action && running.tag == tag; });
}

bool Node::hasActions() const {
    return std::ranges::any_of(actions_, [](const auto& running) { return running.action != nullptr; });
}

void Node::enlistForActions() {
    // The flag keeps the node from standing in the Stage's list twice.
    if (enlisted_ || !onStage_ || actions_.empty()) return;
    enlisted_ = true;
    Stage::getInstance()->animated_.push_back(this);
}

bool Node::stepActions(float seconds) {
    // By index, and only those there now: an action may stop others or add more, which start next frame.
    for (std::size_t i = 0, count = actions_.size(); i < count && isTicking(); ++i) {
        // This reference keeps the action alive through its own step, even if it stops itself. The
        // slot is indexed afresh afterwards, since the step may have grown the vector.
        const RefPtr<Action> action = actions_[i].action;
        if (action && action->step(seconds)) actions_[i].action.reset();
    }
    std::erase_if(actions_, [](const auto& running) { return !running.action; });
    // Stored as well as returned: once it is false, a later runAction or onEnter can enlist the
    // node again.
    return enlisted_ = onStage_ && !actions_.empty();
}

void Node::schedule(std::string key, Timing timing, Tick tick) {
    everScheduled_ = true;
    Scheduler::getInstance()->add(this, this, std::move(key), timing, std::move(tick));
}

void Node::schedule(std::string key, float interval, Tick tick) {
    schedule(std::move(key), Timing{.interval = interval}, std::move(tick));
}

void Node::scheduleOnce(std::string key, float delay, Tick tick) {
    schedule(std::move(key), Timing{.times = 1, .delay = delay}, std::move(tick));
}

void Node::unschedule(std::string_view key) {
    if (auto* scheduler = Scheduler::existingInstance()) scheduler->unschedule(this, key);
}

void Node::unscheduleAll() {
    auto* scheduler = Scheduler::existingInstance();
    // Clearing the flag makes a repeated call, such as the destructor's after endActivity, skip
    // the scheduler.
    if (scheduler && std::exchange(everScheduled_, false)) scheduler->unscheduleAll(this);
}

bool Node::isScheduled(std::string_view key) const {
    return everScheduled_ && Scheduler::getInstance()->isScheduled(this, key);
}

void Node::scheduleUpdate() {
    // The tick captures the bare node, which holds because the destructor unschedules everything.
    // unscheduleUpdate depends on the same key.
    schedule("update", Timing{}, [this](float seconds) { update(seconds); });
}

void Node::unscheduleUpdate() {
    unschedule("update");
}

TouchListener* Node::addTouchListener(bool swallows) {
    const auto listener = makeRef<TouchListener>();
    listener->swallows = swallows;
    touchListeners_.emplace_back(listener);
    return listener;
}

MultiTouchListener* Node::addMultiTouchListener() {
    const auto listener = makeRef<MultiTouchListener>();
    touchListeners_.emplace_back(listener);
    return listener;
}

void Node::removeTouchListener(const TouchListenerBase* listener) {
    std::erase_if(touchListeners_, [listener](const auto& held) {
        if (held.get() != listener) return false;
        held->enabled = false;  // it may still be claiming a touch
        return true;
    });
}

// Overwrites the flag throughout the present subtree; a child added later keeps its own.
void Node::setTouchPaused(bool paused) {
    touchPaused_ = paused;
    for (const auto& child : children_) child->setTouchPaused(paused);
}

void Node::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (visible_) drawTree(renderer, parentToWorld * toParentTransform());
}

void Node::drawTree(Renderer& renderer, const Transform& toWorld) {
    std::size_t next = 0;
    // The call to children() is there for its sorting. Children of negative z are drawn before the
    // node and so lie behind it: with z of -1, 0 and 2, the order is -1, the node, 0, 2.
    for (children(); next < children_.size() && children_[next]->zOrder_ < 0; ++next)
        children_[next]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; next < children_.size(); ++next) children_[next]->visit(renderer, toWorld);
}

}  // namespace qm
