#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace qm {

/// A full-screen announcement over a dark veil, which goes away by itself.
class MessageEffect : public Layer {
public:
    /// Removes the effect and runs the callback.
    virtual void hide();

    /// Runs at most once, and not when the effect is removed with its screen.
    std::function<void()> effectEndCallback;

protected:
    MessageEffect();

    /// The way out for an override of `hide`: the content shrinks away, then the effect ends. A second call is ignored.
    void shrinkAway(Node* content);
    /// A wheel of light at z 1.
    static void addLight(Node* content, bool success);

private:
    bool leaving_ = false;
};

}  // namespace qm
