#pragma once

#include "engine/scene/Node.h"

namespace qm {

/// The lightning and the hourglass of a time magic. Once added it dims the screen, swallows touches, plays for 2.15 s
/// and removes itself.
class MarkTimeMagicEffect : public Node {
public:
    static RefPtr<MarkTimeMagicEffect> create() { return makeRef<MarkTimeMagicEffect>(); }

    void onEnter() override;

private:
    void play();
    void addBolt(const char* name, float x, float direction);
    void addFlash();
    void addHourglass();
    void explode();
};

}  // namespace qm
