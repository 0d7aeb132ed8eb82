#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace qm {

// The toolkit's one touchable button, anchored at its centre. It shows one of up to three faces, swallows the touches
// that begin on it (even while disabled) and clicks when the finger is lifted inside without having wandered.
// It is silent; VButton adds the click sound. Its opacity reaches its children, and it stays alive while it runs
// any of its callbacks.
class VButtonBase : public Node {
public:
    // An invisible hit area.
    static RefPtr<VButtonBase> create(Size size);
    // Takes the size of the normal face. Any face may be null.
    static RefPtr<VButtonBase> create(RefPtr<Node> normal, RefPtr<Node> pressed = nullptr,
                                      RefPtr<Node> disabled = nullptr);

    VButtonBase();

    // Adds the faces, for a subclass that builds its own. One without faces only needs a size.
    bool init(RefPtr<Node> normal, RefPtr<Node> pressed, RefPtr<Node> disabled);

    // Without a disabled face only the clicks stop; the look stays.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // True while a finger that came down on the button has not been lifted.
    bool isPressed() const { return pressed_; }

    Node* getNormalNode() const { return normalNode_.get(); }
    Node* getPressedNode() const { return pressedNode_.get(); }
    Node* getDisabledNode() const { return disabledNode_.get(); }

    // Changes the hit area and keeps the faces in its middle.
    void setSize(Size size) override;
    void onExit() override;

    virtual void triggerClick();
    virtual void triggerPress();
    virtual void triggerPressEnd();
    virtual bool triggerKeyPress(int key);
    bool isAncestorsVisible() const { return isShown(); }

    // Hooks for remote-control focus; they do nothing here.
    virtual void setFocuable(bool /*focusable*/) {}
    virtual void focus() {}
    virtual void blur() {}

    std::function<void()> clickCallback;
    // Runs before the new value is stored, and only when it differs.
    std::function<void(bool enabled)> enabledChangedCallback;
    // Answers whether it consumed the key.
    std::function<bool(int key)> keyPressCallback;
    // For subclasses that implement focus() and blur().
    std::function<void()> focusCallback;
    std::function<void()> blurCallback;

protected:
    static void playClickSound();

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void endPress();
    void showRestingFace();

    RefPtr<Node> normalNode_;
    RefPtr<Node> pressedNode_;
    RefPtr<Node> disabledNode_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool clickable_ = false;
};

}  // namespace qm
