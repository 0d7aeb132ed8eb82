/*
 * Keeps the profile bar in step with the player's profile, except while a reward is being shown.
 * Two flags in the instance data hold the numbers back: "lock_change" for as long as a screen
 * asks, "is_in_award" for the length of one roll. "profile_display" is the snapshot from which an
 * award starts rolling.
 */
#include "mall/MallPanel.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/menu/ProfileBar.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void MenuFragment::addProfileBar() {
    const Json& profile = Player::me()->getProfile();
    setInstanceData("profile_display", profile);
    const auto openDress = [] { openPanel<MallPanel>({{"from", "avatar"}, {"target", 1}}); };
    // Where the fly-in lands, so that a screen shows the bar in one place whether it flew in or not.
    bar_ = put(makeRef<ProfileBar>(profile, openDress)).at(0, screenHeight() - 160).named("panel").in(root);

    listen("reset_profile", [this](const Json&) { onProfileChanged(); });
    listen("menu_lock_change", [this](const Json&) { setInstanceData("lock_change", 1); });
    listen("menu_unlock_change", [this](const Json&) {
        // An unlock without a lock before it changes nothing.
        if (instanceData["lock_change"].asInt() == 0) return;
        setInstanceData("lock_change", 0);
        resetProfile();
    });
    listen("menu_award", [this](const Json& gain) {
        award(gain["coins"].asInt(), gain["gems"].asInt(), gain["stars"].asInt(), gain["exps"].asInt());
    });
}

void MenuFragment::onProfileChanged() {
    // The looks follow at once, even under a lock; only the numbers wait.
    bar_->showLooks(Player::me()->getProfile());
    if (instanceData["lock_change"].asInt() != 0) return;
    resetProfile();
    setInstanceData("profile_display", Player::me()->getProfile());
}

void MenuFragment::resetProfile() {
    if (instanceData["is_in_award"].asInt() != 0) return;
    // The next award rolls up from what is shown now.
    setInstanceData("profile_display", Player::me()->getProfile());
    bar_->showNumbers(instanceData["profile_display"]);
}

void MenuFragment::award(int coins, int gems, int stars, int exps) {
    setInstanceData("is_in_award", 1);
    // Holds the numbers until the roll has ended, then sets them from the profile, so that
    // rounding or a missed update can't linger.
    root->scheduleOnce("reset_is_in_award", ProfileBar::kRollSeconds, [this] {
        setInstanceData("is_in_award", 0);
        resetProfile();
    });

    for (const auto& [counter, gain] : {std::pair{"coins", coins}, {"gems", gems}, {"stars", stars}}) {
        // With 120 coins in the snapshot and a gain of 30, the roll starts at 120. Zero and
        // negative gains leave the counter still.
        if (gain > 0) bar_->rollUp(counter, instanceData["profile_display"][counter].asInt(), gain);
    }
    if (exps > 0) {
        bar_->showExperienceGain(exps);
        // Unlike the counters, the experience grows towards the current profile, not from the
        // snapshot.
        bar_->growExperience(Player::me()->getProfile());
    }
}

}  // namespace qm
