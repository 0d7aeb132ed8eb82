#pragma once

#include "engine/scene/Node.h"

namespace qm {

class ProgressTimer;

/// An upright gauge under an icon, shown over a video. Anchored at its centre.
class VideoMeter : public Node {
public:
    static RefPtr<VideoMeter> createBrightness();
    /// Its icon is crossed out at zero.
    static RefPtr<VideoMeter> createVolume();

    explicit VideoMeter(float width);

    /// 0 to 1.
    void setLevel(float fraction);

private:
    ProgressTimer* meter_ = nullptr;
};

}  // namespace qm
