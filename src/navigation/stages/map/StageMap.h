#pragma once

#include <string>

#include "base/Json.h"

namespace qm {

class AnimateQueue;
class StageItem;
class StageMapView;
class VScene;
class VSceneBase;

// What StageScene and StageFrag have in common: the map on the screen's root, what a tap on a stage does, the unlock
// action, and the queue that replays what changed while the map was covered. It is a member of its screen, and reads
// that screen's intent: "category_id", "target_stage_id", "auto_play" and "from".
class StageMap {
public:
    enum class Kind {
        WholeScene,
        Fragment,  // Has a margin at each end, no section bands, and preloads no video.
    };

    StageMap(VSceneBase* screen, Kind kind) : screen_(screen), kind_(kind) {}

    // The parts of the landscape that do not scroll: ground, sky and horizon.
    static void addBackdrop(VSceneBase* screen);

    // The screen's hooks. `scene` is the screen itself or the fragment's host.
    void willEnter(VScene* scene);
    void willCover();
    void willDiscover(const Json& data);

    // Builds the map anew from the cache, at the same scroll offset.
    void reloadContent(bool firstBuild);
    // Does nothing while a panel is open.
    void openStage(int stageId, bool autoStart);

private:
    int categoryId() const;
    std::string lastVisitKey() const;
    // Both are null before the map has entered.
    StageMapView* view() const;
    AnimateQueue* queue() const;
    StageItem* itemOf(int stageId) const;
    void openUnlockedStage(int stageId, bool autoStart);
    void unlockStage(int stageId, const std::string& way);

    // The replay (StageMapReplay.cpp). Each `play` answers whether a message of its kind was waiting.
    void showStateBeforeChanges();
    void initAnimateQueue();
    void playNextChange();
    void holdQueue(const std::string& key, float seconds);
    bool playAutoMessages();
    bool playAwards();
    bool playMove();
    bool playUnlocks();

    VSceneBase* screen_;
    Kind kind_;
    VScene* scene_ = nullptr;
};

}  // namespace qm
