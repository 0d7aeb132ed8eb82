#pragma once

#include "engine/scene/Layer.h"

namespace qm {

class MessageDisplayPanel : public Layer {
public:
    static RefPtr<MessageDisplayPanel> create() { return makeRef<MessageDisplayPanel>(); }

    bool display() { return false; }
    bool isPlaying() const { return false; }

    std::function<void()> effectEndCallback;
};

}  // namespace qm
