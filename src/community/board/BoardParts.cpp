#include "community/board/BoardParts.h"

#include "services/OpenUtils.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"

namespace qm {

void addPortrait(Node* parent, const Json& pupil, Vec2 position, Vec2 levelPosition) {
    putAvatar(pupil["avatar"].asString()).at(position).in(parent);
    putAvatarFrame(pupil["frame"].asString()).at(position).in(parent);
    auto* plate = putSprite("g_level_bg.png").at(levelPosition).in(parent);
    putBoldLabel(std::to_string(pupil["level"].asInt()), 38).at(34, 40).in(plate);
}

void addRowPortrait(Node* row, const Json& pupil, Vec2 position, Vec2 levelPosition, bool ownRow) {
    // A ring in the row's colour hides the corners, which spares a long list a stencil for each row.
    putRemoteImage(pupil["avatar"].asString(), {85, 85}, "anony.png").at(position).in(row);
    putSprite(ownRow ? "cp_aframe2.png" : "cp_aframe1.png").at(position).in(row);
    putAvatarFrame(pupil["frame"].asString()).at(position).scaled(0.65f).in(row);
    auto* plate = putSprite("cp_exp_small.png").at(levelPosition).in(row);
    putBitmapDigits("white_font", std::to_string(pupil["level"].asInt()), -6).at(22, 25).scaled(0.6f).in(plate);
}

Placement<Sprite> putTribe(const Json& clan) {
    return putSpriteIfAny(format("cp_tribe%d.png", clan["type"].asInt())).with([](Sprite& tribe) {
        put(AStarFlash::createWithParam({{75, 36}, 1})).z(1).in(&tribe);
        put(AStarFlash::createWithParam({{77, 142}, 2})).z(1).in(&tribe);
    });
}

Placement<Node> putTribeName(const Json& clan) {
    return put<Node>(putBitmapText(format("cp_c%dfont", clan["type"].asInt()), clan["name"].asString()).node());
}

void addShareButton(Node* parent, const std::string& stem, const std::string& shareName) {
    const auto share = [shareName] {
        OpenUtils::getInstance()->share(shareName, RequestParams{{"uid", Player::me()->getProfile()["id"].asInt()}});
    };
    // The corner of a 16:9 screen, which is the card's; a taller screen keeps the card in its middle, and the button on
    // it.
    constexpr float kHalfCard = 540;
    putButton(stem, share).anchored(1, 0).at(kScreenWidth, middleY() - kHalfCard).z(2).named("share").in(parent);
}

}  // namespace qm
