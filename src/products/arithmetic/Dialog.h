#pragma once

#include <functional>

#include "base/Json.h"
#include "engine/scene/Layer.h"

namespace qm {

/// Tells a piece of the story over a screen, a line at each tap, and then removes itself. Add it, set the callbacks,
/// and call `startPlay`.
class Dialog : public Layer {
public:
    /// The lines are {"text" (markup), "avatar", "align"}; one without a text is skipped.
    static RefPtr<Dialog> create(const Json& lines) { return makeRef<Dialog>(lines); }
    explicit Dialog(Json lines);

    /// Without any line the dialog goes at once, and neither callback runs.
    void startPlay();
    /// Answers whether there was another line to show.
    bool toNext();
    void toPrev();

    std::function<void()> startCallback;
    /// Runs when the dialog has faded out.
    std::function<void()> endCallback;

private:
    /// Shows the nearest line with a text in that direction, if there is one.
    bool step(int direction);
    void playCurrent();
    void fadeAway();

    Json lines_;
    int current_ = -1;
    bool fading_ = false;
};

}  // namespace qm
