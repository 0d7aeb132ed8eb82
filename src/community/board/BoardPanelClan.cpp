// The board's clan tab.

#include "community/board/BoardPanel.h"
#include "community/board/BoardParts.h"
#include "community/board/RankingRow.h"
#include "community/effects/UpgradeClanEffect.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Color kNoticeGrey{200, 200, 200};

// Waits, swells by a fifth and settles back. With a wait of 1.2 and a resting scale of 0.8 the
// node grows to 0.96 and is back at 0.8 after 1.6 seconds. The resting scale should be the one the
// node already has, or it ends at another size.
ActionPtr pulse(float wait, float restingScale) {
    return sequence(delay(wait), scaleTo(0.2f, restingScale * 1.2f), scaleTo(0.2f, restingScale));
}

// Shows the pupil's stars against those that the next stage needs, such as "120/300". A notice
// takes the bottom line, and the other two parts move up to make room: the stage from 143 to 173
// and the star field from 66 to 104.
void addNextStage(Node* card, const Json& clan) {
    const std::string notice = clan["notice"].asString();
    if (!notice.empty()) putBoldLabel(notice, 28, kNoticeGrey).at(1427, 29).in(card);

    const std::string next = format("下一阶段：%s", clan["next_name"].asString());
    putBoldLabel(next, 32).at(1427, notice.empty() ? 143 : 173).in(card);
    auto* field = putSprite("cp_ibg_short.png").at(1428, notice.empty() ? 66 : 104).in(card);
    putSprite("cp_star_small.png").at(72, 42).in(field);
    const int stars = Player::me()->getProfile()["stars"].asInt();
    putBoldLabel(format("%d/%d", stars, clan["next_stars"].asInt()), 40, kBoardBrown).at(202, 40).in(field);
}

void addRules(Node* inner, const Json& clan) {
    putPicture("clan_rule.png").at(kMiddleX, middleY() - 146).named("rules").in(inner);
    if (!clan.has("update_notice")) return;
    putBoldLabel(clan["update_notice"].asString(), 28, kNoticeGrey).at(509, middleY() + 108).in(inner);
}

}  // namespace

// Draws the whole tab anew for each view. A clan with an id above 0 and a level gets the emblem
// switch, the next stage, and either rules or members. An id of 0 gets the invitation to join.
// What remains, such as a clan without a level, gets its members and a plain emblem with the name.
void BoardPanel::renderClan(ClanView view) {
    auto* inner = beginTab("clan", "cp_title_clan.png");
    const Json clan = Player::me()->getClan();
    const Json& profile = Player::me()->getProfile();
    const bool hasRank = clan["id"].asInt() > 0;
    auto* card = addStandingCard(inner, {.name = profile["nickname"].asString(),
                                         .stars = std::to_string(profile["stars"].asInt()),
                                         .days = std::to_string(profile["days"].asInt()),
                                         .thumbUps = std::to_string(clan["me_thumbups"].asInt()),
                                         .ranked = hasRank,
                                         .rank = clan["current_no"].asInt()});
    // Without a clan object the card is all that the tab shows.
    if (!card || !clan.isObject()) return;

    // Only the plain member view pulses at once. The first showing and the rules wait 1.2 seconds.
    const float wait = view == ClanView::Members ? 0 : 1.2f;
    if (auto* rank = card->find("rank")) rank->runAction(pulse(wait, 1));

    if (hasRank && clan.has("level")) {
        const bool showsRules = view == ClanView::Rules;
        // The switch leads to the opposite view. FirstShowing counts as the member list here, so a
        // tap on it leads to the rules.
        addClanSwitch(card, clan, showsRules ? ClanView::Members : ClanView::Rules, wait);
        addNextStage(card, clan);
        showsRules ? addRules(inner, clan) : addMemberList(inner, clan["members"], Ranking::Clan, 626);
    } else if (clan["id"].asInt() == 0) {
        addInvitation(inner, card);
    } else {
        addMemberList(inner, clan["members"], Ranking::Clan, 626);
        putTribe(clan).at(1213, 103).in(card);
        putBoldLabel(clan["name"].asString(), 40).at(1406, 97).in(card);
    }
}

// One touch area of 260 by 180 spans both the emblem and the caption below it, which are drawn
// separately. The target view is fixed when the switch is drawn, and renderClan then draws a new
// switch that leads back.
void BoardPanel::addClanSwitch(Node* card, const Json& clan, ClanView next, float wait) {
    auto* area = put(VButton::create(Size{260, 180})).at(1130, 97).named("tribe").in(card);
    area->clickCallback = [this, next] { renderClan(next); };
    putTribe(clan).at(1130, 126).scaled(0.8f).running(pulse(wait, 0.8f)).in(card);

    const auto caption = VRowLayout::create();
    caption->addChild(putTribeName(clan).node());
    caption->addChild(putSprite("cp_i.png").node());
    put(caption).at(1130, 27).in(card);
}

// Keeps the card's layout for a pupil without a clan, with dashes in place of the goal, and puts
// the rules and the join button where the list would be.
void BoardPanel::addInvitation(Node* inner, Node* card) {
    putSprite("cp_tribe_none.png").at(1130, 126).scaled(0.8f).in(card);
    putLabel("暂无部落", 36).at(1130, 27).in(card);
    putBoldLabel("下一阶段： -- --", 32).at(1427, 143).in(card);
    auto* field = putSprite("cp_ibg_mid.png").at(1427, 66).in(card);
    putSprite("cp_star_small.png").at(76, 50).in(field);
    putBoldLabel("-- / --", 40, kBoardBrown).at(212, 50).in(field);

    putPicture("clan_rule.png").at(kMiddleX, middleY() - 60).named("rules").in(inner);
    putParagraph("太久没来，排行榜已经没你的位置啦~", 42, 800, TextAlign::Left, {254, 251, 0}, kBoldFont)
        .at(725, middleY() - 375)
        .in(inner);
    putTextButton("加入部落", "bm", [this] { joinClan(); }).at(1373, middleY() - 380).named("join_clan").in(inner);
}

// Request, effect and redrawing follow one another: the tab changes only when the effect has
// ended.
void BoardPanel::joinClan() {
    actBehindOverlay(this, {{"type", "join_clan"}, {"from", "clan"}}, [this](const Json& clan) {
        // The effect lies in root and not in the tab's layer, so it covers the frame and tabs too
        // and is not removed by beginTab.
        auto* effect =
            put(UpgradeClanEffect::create(ClanEffectKind::Join, clan, clan)).z(1000).named("effect").in(root);
        // renderClan takes the clan from the Player again, not from this answer.
        effect->effectEndCallback = [this] { renderClan(ClanView::Members); };
        // A touch hides the effect early.
        effect->addTouchListener(true)->onBegan = [effect](Touch&) {
            effect->hide();
            return true;
        };
    });
}

}  // namespace qm
