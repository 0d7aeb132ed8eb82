#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scheduler.h"

namespace qm {

class Renderer;

// An element of the scene graph. Origin at the bottom left, rotation in degrees clockwise, design units.
// A parent owns its children; a removed node lives at least until the end of the frame.
class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    static RefPtr<Node> create(Size size = {});
    Node();
    ~Node() override;

    // --- Place and shape. The position is where the anchor (a fraction of the size) lies in the parent.
    Vec2 position() const { return position_; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setX(float x) { setPosition(x, position_.y); }
    void setY(float y) { setPosition(position_.x, y); }

    Size size() const { return size_; }
    float width() const { return size_.width; }
    float height() const { return size_.height; }
    // The middle of the node in its own space, where a centred child goes.
    Vec2 center() const { return size_.center(); }
    virtual void setSize(Size size);

    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);

    float scaleX() const { return scale_.x; }
    float scaleY() const { return scale_.y; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float x, float y);
    void setScaleX(float x) { setScale(x, scale_.y); }
    void setScaleY(float y) { setScale(scale_.x, y); }

    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    // --- Spaces.
    const Transform& toParentTransform() const;
    Transform toWorldTransform() const;
    Vec2 toWorld(Vec2 local) const { return toWorldTransform().apply(local); }
    Vec2 toLocal(Vec2 world) const { return toWorldTransform().inverse().apply(world); }
    // The upright box around the node, in its parent's space and in the world's.
    Rect bounds() const { return toParentTransform().apply(Rect{{}, size_}); }
    Rect worldBounds() const { return toWorldTransform().apply(Rect{{}, size_}); }
    bool containsWorldPoint(Vec2 world) const { return Rect{{}, size_}.contains(toLocal(world)); }
    // Whether a clipping ancestor cuts this point away.
    bool isClippedAt(Vec2 world) const;
    virtual bool clipsChildren() const { return false; }

    // --- Looks.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    // Visible, and so is every ancestor.
    bool isShown() const;

    // 0 to 255. It reaches the children only when the node cascades.
    int opacity() const { return opacity_; }
    virtual void setOpacity(int opacity);
    void setCascadeOpacity(bool cascade) { cascadeOpacity_ = cascade; }
    int displayedOpacity() const;

    // The tint; its alpha is not used.
    Color color() const { return color_; }
    virtual void setColor(Color color) { color_ = color.withAlpha(255); }
    void setCascadeColor(bool cascade) { cascadeColor_ = cascade; }
    // The tint to draw with, its alpha the displayed opacity.
    Color displayedColor() const;

    // The text that this node itself shows a reader; empty for most.
    virtual std::string visibleText() const { return {}; }

    // --- Identity and order. Equal z orders draw in the order of adding; negative ones under the parent.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);
    // Lifts this node alone (not its children) over everything with a lower value, for drawing and touch.
    float globalZ() const { return globalZ_; }
    void setGlobalZ(float z) { globalZ_ = z; }

    // --- The tree.
    Node* parent() const { return parent_; }
    // In drawing order. Copy it before a loop that adds or removes children.
    const std::vector<RefPtr<Node>>& children() const;
    // A null child is ignored; one that has a parent is moved here.
    virtual void addChild(RefPtr<Node> child);
    void addChild(RefPtr<Node> child, int z);
    // Removing ends the actions and schedules of the child and of its descendants.
    virtual void removeChild(Node* child);
    virtual void removeAllChildren();
    // Removes the children that `leaves` picks, in drawing order, in one pass however many there are.
    void removeChildrenIf(const std::function<bool(const Node&)>& leaves);
    void removeChildByName(std::string_view name) { removeChild(child(name)); }
    void removeFromParent();
    // Leaves the parent but keeps actions and schedules, which wait until the node is added again.
    RefPtr<Node> detach();

    // A direct child (`child`) or the first descendant in pre-order (`find`); null when there is none.
    Node* child(std::string_view name) const;
    Node* childByTag(int tag) const;
    Node* find(std::string_view name) const;
    Node* findIf(const std::function<bool(const Node&)>& matches) const;
    template <class T>
    T* child(std::string_view name) const {
        return dynamic_cast<T*>(child(name));
    }
    template <class T>
    T* find(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }

    // --- On and off the stage. Overrides call the base, which passes the news to the children.
    bool isOnStage() const { return onStage_; }
    virtual void onEnter();
    virtual void onExit();
    std::function<void()> enterCallback;
    std::function<void()> exitCallback;

    // --- Actions and schedules run only while the node is on stage and not paused.
    // A null action is ignored. The tag is for `stopAction` and `isRunningAction`.
    Action* runAction(RefPtr<Action> action, int tag = kNoTag);
    void stopAction(const Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    bool isRunningAction(int tag) const;
    bool hasActions() const;

    void schedule(std::string key, Timing timing, Tick tick);
    void schedule(std::string key, float interval, Tick tick);
    void scheduleOnce(std::string key, float delay, Tick tick);
    void unschedule(std::string_view key);
    void unscheduleAll();
    bool isScheduled(std::string_view key) const;
    // Calls `update` every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*seconds*/) {}

    void setPaused(bool paused) { paused_ = paused; }
    bool isTicking() const { return onStage_ && !paused_; }

    // --- Touch. Listeners belong to the node and hear touches while it is on stage, hidden or not.
    TouchListener* addTouchListener(bool swallows = false);
    MultiTouchListener* addMultiTouchListener();
    void removeTouchListener(const TouchListenerBase* listener);
    const std::vector<RefPtr<TouchListenerBase>>& touchListeners() const { return touchListeners_; }
    // For this node and its present descendants.
    void setTouchPaused(bool paused);
    bool isTouchPaused() const { return touchPaused_; }

    // --- Drawing.
    virtual void visit(Renderer& renderer, const Transform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const Transform& /*toWorld*/) {}

protected:
    // Children below z 0, `draw`, then the other children. A clipping node wraps it.
    virtual void drawTree(Renderer& renderer, const Transform& toWorld);
    // The position then names the lower left corner; scale and rotation still turn about the anchor.
    void placeByCorner();

private:
    friend class Stage;

    struct RunningAction {
        RefPtr<Action> action;  // null once stopped
        int tag;
    };

    void takeOut(Node* child);
    void endActivity();
    void enlistForActions();
    // False when no action is left.
    bool stepActions(float seconds);

    Vec2 position_;
    Vec2 anchor_;
    Vec2 scale_{1, 1};
    Size size_;
    float rotation_ = 0;
    mutable Transform transform_;

    Color color_;
    int opacity_ = 255;
    int tag_ = kNoTag;
    int zOrder_ = 0;
    float globalZ_ = 0;
    std::string name_;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    std::vector<RunningAction> actions_;
    std::vector<RefPtr<TouchListenerBase>> touchListeners_;

    mutable bool transformStale_ = false;
    mutable bool orderStale_ = false;
    bool visible_ = true;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool placedByCorner_ = false;
    bool onStage_ = false;
    bool paused_ = false;
    bool touchPaused_ = false;
    bool enlisted_ = false;
    bool everScheduled_ = false;
    bool leaving_ = false;  // taken out by removeChildrenIf, and still in the parent's list until it ends
};

}  // namespace qm
