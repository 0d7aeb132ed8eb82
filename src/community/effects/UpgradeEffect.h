/*
 * Declares the level-up announcement, whose hide() shrinks the layer that init creates, so init
 * must run first.
 */
#pragma once

#include "community/effects/MessageEffect.h"

namespace qm {

/// Celebrates a new level.
class UpgradeEffect : public MessageEffect {
public:
    static RefPtr<UpgradeEffect> create(int level) { return makeInitialised<UpgradeEffect>(level); }

    virtual bool init(int level);
    void hide() override { shrinkAway(container_); }

private:
    Node* container_ = nullptr;
};

}  // namespace qm
