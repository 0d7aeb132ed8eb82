#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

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

private:
    void addExperience(const Json& profile);
    void addTwinkles();

    Node* avatarPlace_;
    Node* avatarButton_;
    std::optional<std::string> avatarUrl_;
    std::optional<std::string> frameUrl_;
};

}  // namespace qm
