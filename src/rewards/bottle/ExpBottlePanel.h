#pragma once

#include "engine/scene/Node.h"

namespace qm {

// The bottle in a corner of the main screens, in which experience gathers with time. A tap collects it.
// Placed by its centre.
class ExpBottlePanel : public Node {
public:
    static RefPtr<ExpBottlePanel> create() { return makeRef<ExpBottlePanel>(); }
    ExpBottlePanel();

    // Whether a full bottle chimes. Its screen turns that off while it is covered.
    void setMusicEnable(bool enabled) { soundOn_ = enabled; }

private:
    bool isFull() const { return percentage_ >= 100; }
    void forEach(std::initializer_list<const char*> names, const std::function<void(Node&)>& change);

    void addFill();
    void addGlass();
    void addTwinkles();

    void showBubbles();
    void showFill();
    void setPercentage();
    void startFullEffects();
    void setStatus();

    void collect();
    void award();
    void awardExps(int exps);

    float percentage_ = 0;
    bool fullEffectsPending_ = true;
    bool soundOn_ = true;
};

// The picture of the fill at a percentage, as a multiple of 10; 0 for none. Only a full bottle shows 100.
int bottleFillLevel(float percentage);

}  // namespace qm
