/*
 * Builds the pictures, texts and renewal box that the mall's panels share, and ends a purchase for
 * them in one common way. The builders return nodes or placements that the caller still has to
 * position and add.
 */
#include "mall/MallParts.h"

#include "mall/Goods.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// 64-bit integers are written out through GetContentString, and other values through asString.
std::string plainText(const Json& value) {
    return value.isInt64() ? value.GetContentString() : value.asString();
}

std::string escapedText(const Json& value) {
    return VHtml::escape(plainText(value));
}

}  // namespace

void prepareMallPanel(VPanel* panel) {
    panel->addDependTexture("mall.plist", "mall.png");
    panel->setBackground(kDimmed);
}

Placement<VImage> putGoodPicture(const std::string& url, float side) {
    return putRemoteImage(url, {side, side}, "mall_default.png");
}

// The frame is added after the avatar to lie over it. Its offset is scaled with the group: at
// scale 2, the 22.5 becomes 45.
Placement<Node> putFramePreview(const Json& goodOrItem, float scale) {
    const auto preview = putGroup().scaled(scale).node();
    putAvatar(Player::me()->getProfile()["avatar"].asString()).scaled(1.36f).in(preview);
    putRemoteImage(goodOrItem["frame_large"].asString()).at(0, -22.5f).in(preview);
    return put(preview);
}

RefPtr<Node> makeRenewalBox(bool ticked) {
    const auto box = putSprite("mall_renew.png").node();
    if (ticked) putSprite("mall_renew_selected.png").centeredIn(box);
    return box;
}

Placement<VHtml> putGoodsText(float width, const std::function<std::string(TextOf)>& compose) {
    const auto text = VHtml::create(compose(plainText), width);
    return text->hasError() ? putRichText(compose(escapedText), width) : put(text);
}

void toastIfAny(const Json& message) {
    if (!message.view().empty()) toastSuccess(message.asString());
}

// Finishing the panel comes last, after the toast and the announcement.
void finishPurchase(VPanel* panel, int goodId, const Json& message, const Json& result) {
    toastIfAny(message);
    announcePurchase(goodId, result["user_item_id"].asInt());
    panel->finish();
}

}  // namespace qm
