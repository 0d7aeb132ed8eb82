#pragma once

#include "engine/scene/Node.h"

namespace qm {

class ProgressTimer;

// The microphone that rises from the bottom of the screen while the pupil reads, under a bar that counts down.
// A tap on it ends the recording.
class Microphone : public Node {
public:
    Microphone();

    void bringOut();
    void stopCountdown();
    // Does nothing unless it is out.
    void withdraw();

private:
    ProgressTimer* bar_;
    Node* button_;
    Node* waves_;
    bool isOut_ = false;
};

}  // namespace qm
