#pragma once

#include "engine/render/ColorLayer.h"

namespace qm {

// The band across the top of the home scene, where study tips slide in one after another.
class TipStrip : public ColorLayer {
public:
    static constexpr float kHeight = 90;

    static RefPtr<TipStrip> create() { return makeRef<TipStrip>(); }
    TipStrip();

private:
    void displayATip();
    void countDown(float seconds);

    Node* clipper_;
    float secondsLeft_ = 0;
};

}  // namespace qm
