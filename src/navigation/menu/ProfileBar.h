#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

class ProgressTimer;
// The bar along the top of the main screens: avatar, nickname, experience and level, stars, gems and coins.
class ProfileBar : public Node {
public:
    static constexpr float kRollSeconds = 2;

    ProfileBar(const Json& profile, std::function<void()> onAvatarTap);

    // The avatar, its frame and the nickname.
    void showLooks(const Json& profile);
    // Stars, gems, coins and the level.
    void showNumbers(const Json& profile);
    // `counter` is "stars", "gems" or "coins".
    void rollUp(const std::string& counter, int from, int gain);
    void showExperienceGain(int experience);
    // The experience bar grows to what the profile holds, through a full bar when the level went up.
    void growExperience(const Json& profile);

private:
    void addExperience(const Json& profile);
    void addTwinkles();
    void showExperience(float percent);

    Node* avatarPlace_;
    Node* avatarButton_;
    ProgressTimer* experienceBar_ = nullptr;
    Node* levelBadge_ = nullptr;
    int shownLevel_ = 0;
    std::optional<std::string> avatarUrl_;
    std::optional<std::string> frameUrl_;
};

}  // namespace qm
