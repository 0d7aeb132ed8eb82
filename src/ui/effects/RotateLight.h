#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

// A wheel of light rays, placed by its centre.
class RotateLight : public Node {
public:
    // The frame is one ray that points right. Null when it is missing.
    static RefPtr<RotateLight> create(const std::string& frame, int count);

    bool init(const std::string& frame, int count);

    // For ever; clockwise when the direction is above 0.
    void startRotate(float secondsPerTurn, int direction = 1);
    void setOpacityAll(int opacity);
    void fadeTo(float duration, int opacity);
};

}  // namespace qm
