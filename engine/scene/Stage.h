#pragma once

#include <vector>

#include "engine/core/Singleton.h"
#include "engine/scene/Node.h"

namespace qm {

// The root of the scene graph, the screen's geometry and the step that moves time on.
class Stage : public Singleton<Stage> {
public:
    Stage();
    ~Stage();

    // Takes every node off the stage, then destroys every singleton.
    static void shutDown();

    Node* root() const { return root_; }

    // The device's screen in pixels.
    Size frameSize() const { return frameSize_; }
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    // The whole design area is shown, as large as fits, letterboxed.
    void setDesignSize(Size size) { designSize_ = size; }
    // The device frame until the design size is set, then the design size.
    Size windowSize() const { return designSize_.empty() ? frameSize_ : designSize_; }
    // Where the design area lies in the frame, in pixels from the bottom left.
    Rect viewport() const;
    float pixelsPerUnit() const;
    // From frame pixels counted from the top left, as pointers report them.
    Vec2 frameToWorld(Vec2 pixel) const;

    // A loose picture's pixels per design unit.
    float contentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale; }

    float frameInterval() const { return frameInterval_; }
    void setFrameInterval(float seconds) { frameInterval_ = seconds; }

    // One frame, drawing aside: actions, then schedules, then the release of the removed nodes.
    void step(float seconds);

    // While stopped (in the background) the frame loop neither steps nor draws.
    bool isDrawing() const { return drawing_; }
    void stopDrawing() { drawing_ = false; }
    void startDrawing() { drawing_ = true; }

    // Asks the frame loop to end.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    void keepUntilFrameEnd(RefPtr<Ref> object) { leaving_.push_back(std::move(object)); }

private:
    friend class Node;

    void stepActions(float seconds);
    void releaseLeavers();
    void clear();

    RefPtr<Node> root_;
    std::vector<RefPtr<Node>> animated_;
    std::vector<RefPtr<Ref>> leaving_;
    Size frameSize_{1920, 1080};
    Size designSize_;
    float contentScale_ = 1;
    float frameInterval_ = 1.f / 60;
    bool drawing_ = true;
    bool ended_ = false;
};

inline Size windowSize() {
    return Stage::getInstance()->windowSize();
}

}  // namespace qm
