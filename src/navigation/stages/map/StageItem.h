#pragma once

#include <functional>

#include "base/Json.h"
#include "data/player/ExerciseType.h"
#include "engine/scene/Node.h"

namespace qm {

class VButton;

// One stage on a map: its button, name plate, stars and lock, and the animations from one state to the next.
// A `me` is the pupil's state of the stage, as in a stage record.
class StageItem : public Node {
public:
    static constexpr Color kNameColor{255, 215, 144};

    static RefPtr<StageItem> create(const Json& stage) { return makeRef<StageItem>(stage); }
    explicit StageItem(const Json& stage);

    ExerciseType type() const { return type_; }
    int place() const { return place_; }
    // What it shows, which lags behind the cache until the map has replayed the changes.
    bool isLocked() const { return locked_ != 0; }
    int stars() const { return stars_; }

    // Shows that state at once.
    void resetItem(const Json& me);
    void comeIn(float wait);
    // Makes it pulse and twinkle as the stage where the pupil stands.
    void mark();
    // Lights the stars, and pops the chest, that `me` has and the item does not show yet.
    void award(const Json& me);
    // Bursts the lock, unless the item already shows that state.
    void unlock(const Json& me);

    void triggerClick();
    void triggerFocus();
    bool triggerKeyPress(int key);

    std::function<void()> clickCallback;
    std::function<void()> focusCallback;
    std::function<bool(int key)> keyPressCallback;

private:
    std::string frameOf(const char* look) const;
    void addNamePlate(const Json& stage);
    VButton* addButton(const char* normalLook, const char* pressedLook);
    void addStars(int lit);
    void addLock();
    void addClovers(int count);
    Vec2 starPosition(int index) const;
    void lightStar(int index);
    void pulse();
    void burstLock();

    ExerciseType type_;
    int place_;
    bool valid_;
    int needClovers_;
    int locked_ = 0;
    int stars_ = 0;
    int tasks_ = 0;
    bool marked_ = false;
    Node* stateNode_ = nullptr;
    VButton* normalButton_ = nullptr;
    VButton* lockedButton_ = nullptr;
};

}  // namespace qm
