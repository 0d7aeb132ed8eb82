/*
 * Draws a grid tile from the data of a good or of an owned item: picture, frame and a caption that
 * is a reminder, a count or a price. Sparkling is a separate state, switched on and off from
 * outside, made of a looping action on the tile and a named group of stars.
 */
#include "mall/GoodTile.h"

#include "mall/Goods.h"
#include "mall/MallParts.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

constexpr Vec2 kPicturePosition{135, 197};
constexpr Vec2 kCaptionPosition{152, 45};

constexpr AStarFlash::Params kTwinkles[] = {
    {{220, 267}, 1, 3, 2.3f}, {{148, 281}, 2, 3, 1.2f}, {{122, 198}, 1, 2, 1},   {{218, 53}, 1, 1, 1.6f},
    {{70, 31}, 2, 8, 1.3f},   {{220, 108}, 2, 1, 5},    {{11, 162}, 1, 1, 3.5f}, {{58, 62}, 2, 2, 3.2f},
    {{164, 72}, 1, 2, 4.2f},  {{151, 18}, 1, 4, 3.6f},  {{12, 238}, 2, 2, 1.8f}, {{48, 34}, 2, 4, 2.5f},
    {{8, 157}, 1, 2, 1.6f},
};

}  // namespace

GoodTile::GoodTile(const Json& data, Kind kind) {
    setSize({270, 330});
    setAnchor(anchor::kCenter);
    // The prefix keeps a good and an item with the same id apart: "good_12" and "item_12".
    setName(format(kind == Kind::Good ? "good_%d" : "item_%d", data["id"].asInt()));

    // Shares its position with the remote picture, so the tile isn't empty while that one is on
    // its way.
    putSprite("mall_default.png").at(kPicturePosition).in(this);
    putRemoteImage(data["picture"].asString(), {240, 240}).at(kPicturePosition).in(this);
    putSprite("mall_frame.png").centeredIn(this);
    if (data.has("overlabel")) putLabel(data["overlabel"].asString(), 32, {145, 145, 145}).at(135, 185).in(this);

    // A reminder takes the caption's place for both kinds. A good then shows no price and no
    // free-post badge either, since addPrice draws both.
    if (data.has("remind")) {
        putBoldLabel(data["remind"].asString(), 32).at(kCaptionPosition).in(this);
    } else if (kind == Kind::Item) {
        putBoldLabel(std::to_string(data["count"].asInt()), 38).at(kCaptionPosition).in(this);
    } else {
        addPrice(data);
    }
}

void GoodTile::addPrice(const Json& good) {
    const Price price = Price::of(good);
    putSprite(format("g_%s.png", price.currencyName())).at(53, 42).scaled(0.66f).in(this);
    putBoldLabel(price.amount, 38).at(kCaptionPosition).in(this);
    if (good["free_post"].asInt() > 0) putSprite("mall_free_post.png").at(252, 278).in(this);
}

void GoodTile::startSparkling() {
    // One throb grows to 1.1 and shrinks back, 0.2 seconds each way. Two throbs and the pause of
    // 1.5 make a cycle of 2.3 seconds.
    runAction(forever(sequence(repeat(thereAndBack(scaleBy(0.2f, 1.1f)), 2), delay(1.5f))));
    auto* stars = putGroup(size()).anchored(anchor::kCenter).named("star_container").centeredIn(this);
    for (const auto& twinkle : kTwinkles) put(AStarFlash::createWithParam(twinkle)).scaled(0.5f).in(stars);
}

// The action may be cut off in mid-throb, so the scale is put back by hand.
void GoodTile::stopSparkling() {
    stopAllActions();
    setScale(1);
    removeChildByName("star_container");
}

}  // namespace qm
