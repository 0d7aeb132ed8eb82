// The pupil's grade, level and belongings.

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/Player.h"
#include "data/player/rules/Reward.h"
#include "platform/Settings.h"

namespace qm {

int Player::getGradeId() {
    return getGradeSectionId();
}

// An argument of -1 stands for the grade in the profile; any other value, 0 included, is converted
// as given.
int Player::getGradeSectionId(int grade) {
    return gradeSectionOf(grade == -1 ? getProfile()["grade_id"].asInt() : grade);
}

int Player::getGradeRealId(int id) {
    return firstGradeOf(id == -1 ? getProfile()["grade_id"].asInt() : id);
}

LevelProgress Player::getExpThreshold(int level, int experiences) const {
    return climbLevels(Settings::getInstance()->get("experience_threshold"), level, experiences);
}

// Experiences go into two counters. "experiences" simply grows by the amount, while
// "current_experiences" is replaced, together with the level, by what climbLevels makes of it.
void Player::addProfile(int experiences, int coins, int gems, int stars, int times, int finished) {
    Json& profile = editData("profile");
    addTo(profile, "experiences", experiences);
    addTo(profile, "coins", coins);
    addTo(profile, "gems", gems);
    addTo(profile, "stars", stars);
    addTo(profile, "times", times);
    addTo(profile, "finished", finished);

    // The gain is added first, because the climb has to start from the old level with the new
    // experiences already in it.
    const int gathered = addTo(profile, "current_experiences", experiences);
    const LevelProgress progress = getExpThreshold(profile["level"].asInt(), gathered);
    profile.SetMember("level", progress.level);
    profile.SetMember("current_experiences", progress.currentExperiences);
    profile.SetMember("levelup_experiences", progress.levelupExperiences);
    cacheGroup_.save("profile");
}

// The fourth argument is the stars: a reward paid this way leaves them unchanged.
void Player::pay(const Reward& reward) {
    addProfile(reward.experiences, reward.coins, reward.gems, 0);
}

// Each type maps to an array whose first element holds the count. With a count of 1 the call takes
// it to 0 and returns true; the next call returns false and changes nothing.
bool Player::useMagic(int type) {
    Json* owned = editData("items").find(std::to_string(type));
    if (!owned || (*owned)[0]["count"].asInt() <= 0) return false;
    addTo(owned->elements().front(), "count", -1);
    cacheGroup_.save("items");
    return true;
}

Json Player::getExpBottle() {
    return bottleContent(Settings::getInstance()->get("experience_bottle"), getProfile(), Client::serverTime());
}

Json Player::pickExpBottle() {
    // Worked out before the pick-up time is overwritten, because the content is computed from the
    // profile.
    Json bottle = getExpBottle();
    const int64_t now = Client::serverTime();
    // Needs no save of its own: pay ends in addProfile, which saves the profile with this time in
    // it.
    editData("profile").at("exp_last_get_time") = now;
    pay({.experiences = bottle["experiences"].asInt()});

    addLog("sign", Json{{"timestamp", now}});
    syncToServer("exp_bottle");
    return bottle;
}

}  // namespace qm
