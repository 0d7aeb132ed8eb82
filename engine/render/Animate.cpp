/*
 * Builds frame lists from numbered names and plays them on a sprite as an action. The action's
 * progress `t`, from 0 to 1, picks the frame, so all frames get equal time. On a target that is
 * not a Sprite the action runs without effect.
 */
#include "engine/render/Animate.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm {
namespace {

class Animate : public Action {
public:
    Animate(SpriteFrames frames, float duration, bool restore)
        : Action(duration), frames_(std::move(frames)), restore_(restore) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        // Taken at each start and held by a RefPtr, so the frame is still there to restore at the
        // end.
        if (sprite_) original_ = sprite_->getSpriteFrame();
    }

    void update(float t) override {
        if (!sprite_ || frames_.empty()) return;
        const int count = static_cast<int>(frames_.size());
        // With 4 frames, t 0.5 gives index 2; t 1 gives 4, which the clamp brings back to the last
        // frame, 3.
        const int index = std::clamp(static_cast<int>(t * count), 0, count - 1);
        sprite_->setSpriteFrame(restore_ && t == 1 ? original_ : frames_[index]);
    }

    ActionPtr reverse() const override {
        return makeRef<Animate>(SpriteFrames(frames_.rbegin(), frames_.rend()), duration(), restore_);
    }

private:
    SpriteFrames frames_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> original_;
};

}  // namespace

SpriteFrames frameRun(const std::string& pattern, int first, int last) {
    const auto* cache = SpriteFrameCache::getInstance();
    const auto field = pattern.find("%d");
    SpriteFrames frames;
    // A pattern without "%d" gives an empty list. If number 3 is missing from 1 to 5, the list
    // holds 1 and 2.
    for (int number = first; number <= last && field != std::string::npos; ++number) {
        const std::string name = std::string(pattern).replace(field, 2, std::to_string(number));
        SpriteFrame* frame = number == first ? cache->getFrame(name) : cache->findFrame(name);
        if (!frame) break;
        frames.emplace_back(frame);
    }
    return frames;
}

ActionPtr animate(SpriteFrames frames, float secondsPerFrame, bool restore) {
    // Worked out before `frames` is moved from: 12 frames at 0.1 seconds last 1.2 seconds.
    const float duration = frames.size() * secondsPerFrame;
    return makeRef<Animate>(std::move(frames), duration, restore);
}

}  // namespace qm
