/*
 * Builds the frame and the goal cards that two dialogs share. The box must exist before the page,
 * which becomes its child. For a goal the page tests the pupil's task bit, and the card shows the
 * goal's text, a ribbon with the amount, the prize's icon and a done or to-do mark.
 */
#include "navigation/stages/dialogs/StageDialogParts.h"

#include <algorithm>

#include "data/player/rules/StageRules.h"
#include "exercise/stage/ResultTaskRow.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kMostGoals = 3;

struct Prize {
    const char* icon = nullptr;
    int amount = 0;
};

// The first currency in the list with at least 1 wins: no coins, 5 gems and 10 experiences give
// the gem icon and 5. With none, the icon stays null and the card leaves it out.
Prize prizeOf(const Json& award) {
    for (const auto& [currency, icon] :
         {std::pair{"coins", "t_extra_coin.png"}, {"gems", "t_extra_gem.png"}, {"experiences", "t_extra_exp.png"}}) {
        if (const int amount = award[currency].asInt(); amount >= 1) return {icon, amount};
    }
    return {};
}

RefPtr<Node> getExtraNode(const Json& goal, bool done) {
    const auto card = putSprite("t_extra_bg.png").node();
    if (!card) return nullptr;
    const auto below = [middle = card->center()](float distance) { return middle - Vec2{0, distance}; };
    putParagraph(describeTask(goal), 42, 340, TextAlign::Center, kStageDialogInk, kBoldFont).centeredIn(card);

    const Prize prize = prizeOf(goal["award"]);
    if (auto* ribbon = putSprite(done ? "t_extra_brand_completed.png" : "t_extra_brand.png").at(below(310)).in(card))
        putBoldLabel(format("x%d", prize.amount), 42, kStageDialogInk).at(ribbon->width() / 2, 84).in(ribbon);
    putSprite(done ? "t_extra_gou_completed.png" : "t_extra_gou.png")
        .at(below(380))
        .named(done ? "done" : "to_do")
        .in(card);
    if (prize.icon) putSprite(prize.icon).at(below(200)).in(card);
    return card;
}

}  // namespace

Node* addStageDialogBox(Node* root) {
    // As large as the window and centred on the screen, so that children can use screen
    // coordinates.
    auto* box = putGroup(windowSize()).anchored(anchor::kCenter).at(screenCenter()).named("container").in(root);
    putSprite("cbox_bg.png").at(965, middleY() - 30).in(box);
    putSprite("t_box_title.png").at(962, middleY() + 380).in(box);
    popIn(box);
    return box;
}

Node* addGoalPage(Node* box, const Json& stage, float titleOffset) {
    auto* page = putGroup().named("tab2").in(box);
    putBoldLabel("额外目标", 48, kStageDialogInk).at(kMiddleX, middleY() + titleOffset).in(page);
    // At most three cards are placed, at x 540, 960 and 1380; the lines at 750 and 1170 stand
    // midway between them.
    for (int index = 0; index < std::min(stage["task"].size(), kMostGoals); ++index) {
        const bool done = (stage["me"]["tasks"].asInt() & taskBit(index)) != 0;
        put(getExtraNode(stage["task"][index], done))
            .at(540 + 420.f * static_cast<float>(index), middleY() + 131)
            .named(format("goal%d", index + 1))
            .in(page);
    }
    for (const float x : {750.f, 1170.f}) putSprite("t_extra_line.png").at(x, middleY() - 20).in(page);
    return page;
}

}  // namespace qm
