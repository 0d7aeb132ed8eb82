/*
 * Words the offer for a locked stage and shows the buttons that apply. The gem button depends on a
 * bit of "unlock_mode", the other button on the chances that the player has left; the bit for the
 * second way affects just the message. A press unlocks nothing here but finishes the panel with
 * the stage's id and the chosen way.
 */
#include "navigation/stages/dialogs/UnlockPanel.h"

#include "data/player/ExerciseType.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The bits of a stage's "unlock_mode".
constexpr int kByGems = 4;
constexpr int kBySecondWay = 2;
constexpr int kUsualPrice = 100;

// True if every bit of `ways` is set: mode 4 offers gems but not both ways, as 4 & 6 is 4. A stage
// without a mode offers both.
bool offers(const Json& stage, int ways) {
    return (stage["unlock_mode"].asInt(kByGems | kBySecondWay) & ways) == ways;
}

}  // namespace

// Remaining chances outrank the trap text, which outranks the two general ones.
std::string UnlockPanel::messageFor(const Json& stage, int chances) {
    if (chances > 0) return format("还有%d次解锁机会，确定解锁该关卡吗？", chances);
    if (exerciseTypeOf(stage) == ExerciseType::Trap) return "解锁陷阱关卡，通关后比其他同学学得更好，考得更高！";
    return offers(stage, kByGems | kBySecondWay) ? "你可以通过以下两种方式解锁关卡继续冒险"
                                                 : "你可以通过以下方式解锁关卡继续冒险";
}

void UnlockPanel::willEnter() {
    const Json& stage = Player::me()->getStage(intent["stage_id"].asInt());
    const int chances = Player::me()->getData("stage_time_unlock")["times"].asInt();

    auto* box = addDialog<SmallTitleBox>(this);
    putSprite("s_unlock_title.png").at(kMiddleX, middleY() + 380).z(5).in(box);
    putBoldLabel(stage["name"].asString(), 56).at(kMiddleX, middleY() + 150).in(box);
    putParagraph(messageFor(stage, chances), 48, 1400, TextAlign::Center, kWhite, kBoldFont)
        .at(kMiddleX, middleY() - 50)
        .in(box);

    const bool byGems = offers(stage, kByGems);
    // Two buttons stand 260 to either side of the middle; a single one stays centred.
    const float spread = byGems && chances > 0 ? 260 : 0;
    const float y = middleY() - 355;
    if (byGems) {
        auto* button =
            putButton("s_unlock_gem", [this] { choose("gem"); }).at(kMiddleX - spread, y).named("by_gems").z(5).in(box);
        putBoldLabel(format("%d", stage["unlock_rule"]["gem"]["gems"].asInt(kUsualPrice)), 24).at(120, 74).in(button);
    }
    if (chances > 0) putTextButton("立即解锁", "bm", [this] { choose("times"); }).at(kMiddleX + spread, y).z(5).in(box);
}

void UnlockPanel::choose(const char* way) {
    finishWithData({{"unlock_stage_id", intent["stage_id"]}, {"unlock_stage_type", way}});
}

}  // namespace qm
