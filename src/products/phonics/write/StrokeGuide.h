#pragma once

#include <vector>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

// The layer over a letter that shows how to write the present stroke: points, arrows, and the marker that rides on
// the pen. It lies in the letter's box and has its size.
class StrokeGuide : public Node {
public:
    // The letter names the pictures of its points and its marker.
    explicit StrokeGuide(const Json& letter);

    // `again`: the pupil's last try at it was refused, so its start shows itself at once, in rings.
    void showStroke(const Json& stroke, bool again = false);
    void clear();

    std::vector<Vec2> checkpoints() const;
    void moveMarker(Vec2 position);
    // Sends a checkpoint off the letter. True when it was a point, which goes with a bang; an arrow just fades.
    bool dismiss(int checkpoint);

private:
    struct Checkpoint {
        Vec2 position;
        Node* node;
        bool isArrow;
    };

    void addMarker(Vec2 position, float secondsBefore);
    void addStartAgainRings(Vec2 position);
    void knockOff(Node* point);

    std::string pointPicture_;
    std::string markerPicture_;
    std::vector<Checkpoint> checkpoints_;
};

}  // namespace qm
