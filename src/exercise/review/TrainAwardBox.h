#pragma once

#include "engine/scene/Node.h"

namespace qm {

// The box on a training's result, and the gems that rise from it. Hidden until it appears; placed by its centre.
class TrainAwardBox : public Node {
public:
    static RefPtr<TrainAwardBox> create(int gems) { return makeRef<TrainAwardBox>(gems); }
    explicit TrainAwardBox(int gems);

    // The steps of its opening, in order.
    void appear();
    void shakeOpen();
    void burst();
    void showGems();

    // A puff of sparks, to keep it lively.
    void sparkle();

private:
    Node* box_ = nullptr;
    Node* gemPicture_ = nullptr;
    Node* gemCount_ = nullptr;
};

}  // namespace qm
