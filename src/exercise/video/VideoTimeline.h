#pragma once

#include "engine/scene/Node.h"

namespace qm {

class Label;
class ProgressTimer;

/// The progress bar of a video between its two times, in the coordinates of the player's bottom bar.
class VideoTimeline : public Node {
public:
    VideoTimeline();

    /// Leaves room for a wide button at either end.
    void setNarrow(bool narrow);
    void setBuffered(int percent);
    /// In milliseconds.
    void setProgress(int position, int duration);

private:
    void placeDot();

    ProgressTimer* buffer_ = nullptr;
    ProgressTimer* progress_ = nullptr;
    Node* dot_ = nullptr;
    Label* currentTime_ = nullptr;
    Label* totalTime_ = nullptr;
};

}  // namespace qm
