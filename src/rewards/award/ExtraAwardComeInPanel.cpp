#include "rewards/award/ExtraAwardComeInPanel.h"

#include "data/player/rules/StageRules.h"
#include "rewards/award/AwardComeInPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Vec2 kDotPositions[] = {{86, 44}, {131, 40}, {177, 44}};

}  // namespace

ExtraAwardComeInPanel::ExtraAwardComeInPanel(int awardType)
    : medal_(putSprite("t_achieve_1_bg.png").named("awardType").in(badge_)) {
    for (int i = 0; i < 3; ++i) {
        dots_[i] = putSprite(format("t_achieve_1_dot%d.png", i + 1))
                       .at(kDotPositions[i])
                       .scaled(awardType & taskBit(i) ? 1 : 0)
                       .named(format("dot%d", i + 1))
                       .in(medal_);
    }
}

void ExtraAwardComeInPanel::setStatus(int awardType) {
    auto* banner =
        put(AwardComeInPanel::create(badge_, "看完知识点视频")).at(kScreenWidth + 300, screenHeight() - 200).in(this);
    banner->comeIn();

    if (dots_[0]) dots_[0]->runAction(sequence(delay(0.7f), swell(0.2f, 0.3f)));
    scheduleOnce("1", 0.7f, [this] {
        AwardComeInPanel::addBang(medal_, kDotPositions[0], {.sparkScale = 0.3f, .flashScale = 0.67f});
    });
    if (awardType == kAllTasks) scheduleOnce("2", 1.5f, [this, banner] { completeBadge(banner); });
}

void ExtraAwardComeInPanel::completeBadge(AwardComeInPanel* banner) {
    putSprite("t_achieve_1_completed.png")
        .scaled(0)
        .named("completed")
        .z(2)
        .running(sequence(swell(0.2f, 0.4f), delay(1.7f), scaleTo(0.2f, 0)))
        .in(badge_);
    for (Node* part : {medal_, dots_[0], dots_[1], dots_[2]}) {
        if (part) part->runAction(parallel(fadeOut(0.5f), scaleTo(0.5f, 2)));
    }
    banner->changeString(kAchievementText);
    AwardComeInPanel::addBang(badge_, {}, {.sparkZ = 1, .flashZ = 1});
}

}  // namespace qm
