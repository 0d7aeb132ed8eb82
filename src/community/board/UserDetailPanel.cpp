/*
 * Fills a dimmed dialog with one pupil's details, in two stages. willLoad requests the
 * "user_detail" record, and willEnter reads it back from the player's data under a key that ends
 * in the user id, so the preload has to come first. The upper box takes the identity and the clan,
 * the lower one three columns of achievements. The helpers share no state: each draws into the box
 * it is given from the JSON it is handed.
 */
#include "community/board/UserDetailPanel.h"

#include "community/board/BoardParts.h"
#include "services/screen/ScreenKit.h"
#include "services/screen/Sharing.h"

namespace qm {
namespace {

void addIdentity(Node* box, const Json& profile) {
    addPortrait(box, profile, {130, 135}, {250, 170});
    putBoldLabel(UTF8Utils::ellipsis(profile["nickname"].view(), 20), 40).anchored(anchor::kLeft).at(300, 170).in(box);
    putBoldLabel(format("万朵号：%d", profile["vanto_id"].asInt()), 40).anchored(anchor::kLeft).at(300, 75).in(box);
}

// An id of 0 or less counts as no clan. The placeholder emblem and caption then take the places of
// the real ones, and the early return leaves out the next stage and the star count.
void addClan(Node* box, const Json& clan) {
    if (clan["id"].asInt() <= 0) {
        putSprite("cp_tribe_none.png").at(1080, 143).scaled(0.8f).in(box);
        putLabel("暂无部落", 36).at(1080, 52).in(box);
        return;
    }
    putTribe(clan).at(1080, 143).scaled(0.8f).in(box);
    putTribeName(clan).at(1080, 52).in(box);
    putBoldLabel(format("下一阶段：%s", clan["next_name"].asString()), 32).at(1377, 170).in(box);
    putSprite("cp_ibg_short.png").at(1378, 90).in(box);
    putSprite("cp_star_small.png").at(1291, 90).in(box);
    putBoldLabel(format("%d/%d", clan["stars"].asInt(), clan["next_stars"].asInt()), 40, kBoardBrown)
        .at(1422, 90)
        .in(box);
}

// `at.x` is the column's reference point, not its left edge. At 820 with `iconFirst` the icon goes
// to 640, the name to 680 and the value to 920; without an icon the name starts at 620 and the
// value at 820.
void addAchievement(Node* box, const Json& line, Vec2 at, bool iconFirst) {
    float nameX = -200;
    float valueX = 0;
    if (line.has("icon")) {
        const std::string frame = format("cp_i_%s.png", line["icon"].asString());
        // The offsets change only once the icon's sprite exists, so a line whose frame is not
        // found is laid out like one without an icon.
        if (putSpriteIfAny(frame).at(at.x + (iconFirst ? -180 : 20), at.y).in(box)) {
            nameX = iconFirst ? -140 : -200;
            valueX = iconFirst ? 100 : 60;
        }
    }
    putLabel(line["name"].asString(), 32).anchored(anchor::kLeft).at(at.x + nameX, at.y).in(box);
    putLabel(line["value"].asString(), 32).anchored(anchor::kLeft).at(at.x + valueX, at.y).in(box);
}

void addAchievements(Node* box, const Json& detail) {
    putSprite("cp_i_line.png").at(550, 265).in(box);
    putSprite("cp_i_line.png").at(1090, 265).in(box);
    // The columns stand at 280, 820 and 1360, which puts the two dividers, at 550 and 1090,
    // halfway between them. A change of the 540 step has to move the dividers too.
    float x = 280;
    // Each word is both the member of `detail` and part of the title's frame name, so the two must
    // stay spelt alike.
    for (const std::string column : {"stars", "golds", "logs"}) {
        auto* plate = putSprite("cp_it_bg.png").at(x, 500).in(box);
        putSprite(format("cp_it_%s.png", column)).at(248, 42).in(plate);
        // Rows go down from 400 in steps of 70; the sixth is at 50, the last above the box's
        // bottom edge.
        float y = 400;
        for (const Json& line : detail[column].elements()) {
            addAchievement(box, line, {x, y}, column == "golds");
            y -= 70;
        }
        x += 540;
    }
}

}  // namespace

void UserDetailPanel::willLoad() {
    setLoading(LoadingPanel::create(false, true, true));
    setBackground(kDimmed);
    addDependSheet("board");
    preloadBeforeEnter(this, {{"type", "user_detail"}, {"user_id", userId()}});
}

void UserDetailPanel::willEnter() {
    logPageView("/Quillmoor/banji_apply_list.shtml");
    // The key must carry the same id as the request in willLoad: for user 42 it is
    // "user_detail-42".
    const Json detail = Player::me()->getData(format("user_detail-%d", userId()));
    const bool isOwn = userId() == Player::me()->getProfile()["id"].asInt();
    auto* frame = addDialog<TitleBox>(this, isOwn ? "我的简介" : "TA的简介");

    auto* identity = putNineSlice("g_inner_box_s9.png", 1650, 240).at(964, middleY() + 260).in(frame);
    addIdentity(identity, detail["profile"]);
    addClan(identity, detail["clan"]);
    addAchievements(putNineSlice("g_inner_box_s9.png", 1650, 600).at(964, middleY() - 140).in(frame), detail);

    addShareButton(frame, isOwn ? "cp_share" : "cp_send", isOwn ? "board" : "board_send");
    toastShareResults(this, {"board", "board_send"});
}

}  // namespace qm
