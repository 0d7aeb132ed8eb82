#pragma once

#include <functional>

#include "base/Json.h"
#include "ui/containers/VuiScrollView.h"

namespace qm {

class StageItem;

// The scrolling landscape of a stage map: the path, a StageItem "stage_ID" for each stage, and the node "avatar",
// which marks where the pupil's picture belongs.
class StageMapView : public VuiScrollView {
public:
    struct Options {
        // Free ground after the last stage, and at both ends of the whole.
        float runOut = 0;
        float margin = 0;
        bool sectionBands = false;
    };

    StageMapView(const Json& stages, const Options& options);

    // Null when the map has no such stage.
    StageItem* itemOf(int stageId) const;
    // Pops the stages in one after another, starting a little before this place.
    void comeIn(int place);

    Node* avatar() const { return avatar_; }
    // Where the avatar stands when it is on that stage.
    Vec2 avatarPositionOn(int stageId) const;
    // The scroll offset that has the stage in the middle of the screen.
    float offsetFor(int stageId) const;

    std::function<void(int stageId)> stageCallback;

private:
    void addStage(const Json& stage, int index);
    void addTrail(const Json& stage);
    void addScenery(float width);
    void addBands(const Json& stages);
    Vec2 positionOf(int stageId) const;

    Node* content_ = nullptr;
    Node* avatar_ = nullptr;
};

// Lays a row of ground tiles from beyond the left edge of the screen up to `right`.
void addGround(Node* parent, float right, int z);

}  // namespace qm
