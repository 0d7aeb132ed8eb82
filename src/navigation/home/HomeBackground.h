#pragma once

#include "engine/scene/Layer.h"

namespace qm {

// The home scene's scenery and logo, built from "style_homescene.json" and brought to life as that style asks.
class HomeBackground : public Layer {
public:
    static RefPtr<HomeBackground> create() { return makeRef<HomeBackground>(); }
    HomeBackground();

private:
    void startLeaves();
    void dropLeaves(int count, float withinSeconds);

    Node* scenery_;
};

}  // namespace qm
