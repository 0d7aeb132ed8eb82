/*
 * Reads the service's Json for goods and items and answers the questions that the mall's panels
 * share: currency and amount, way of sale, kind, picture. Nothing is kept here; the frame type
 * comes from Settings and the owned items from Player at each call.
 */
#include "mall/Goods.h"

#include "base/Text.h"
#include "data/player/Player.h"
#include "framework/VMessage.h"
#include "platform/Settings.h"
#include "ui/screen/Texts.h"

namespace qm {
namespace {

constexpr int kLastListedType = 999;

int frameType() {
    return Settings::getInstance()->get("frame")["type"].asInt();
}

}  // namespace

// The first match wins: a good with "price" 9.9 and "coins" 300 costs money. Coins are the
// fallback, even when their number is 0.
Price Price::of(const Json& good) {
    if (good["price"].asDouble() > 0) return {Currency::Money, formatMoney(good["price"].asDouble())};
    if (good["gems"].asInt() >= 1) return {Currency::Gem, std::to_string(good["gems"].asInt())};
    return {Currency::Coin, std::to_string(good["coins"].asInt())};
}

const char* Price::currencyName() const {
    return isMoney() ? "money" : currency == Currency::Gem ? "gem" : "coin";
}

std::string Price::text() const {
    return isMoney() ? "¥" + amount : amount + unit();
}

// Only the two order types are taken at their word. Whatever else is stated, the price decides.
SaleType saleTypeOf(const Json& good) {
    const auto stated = static_cast<SaleType>(good["sale_type1"].asInt());
    if (stated == SaleType::OrderForMoney || stated == SaleType::OrderForCoinsOrGems) return stated;
    // An exchange would offer the price in yuan as so many coins.
    return Price::of(good).isMoney() ? SaleType::OrderForMoney : SaleType::Exchange;
}

bool isAvatarFrame(const Json& goodOrItem) {
    return goodOrItem["type"].asInt() == frameType();
}

// Counts the avatar frame's type and every type numbered above it.
bool isDress(const Json& good) {
    return good["type"].asInt() >= frameType();
}

std::string detailPicture(const Json& goodOrItem) {
    // The plain picture stands in when there is no detailed one.
    return goodOrItem["picture_detail"].asString(goodOrItem["picture"].view());
}

std::vector<Json> ownedItems() {
    std::vector<Json> items;
    // The items come grouped under their type as a text key, so the key is parsed: group "999" is
    // listed, "1000" is left out.
    for (const auto& [type, ofType] : Player::me()->getMallItems().members()) {
        if (toInt(type.view()) <= kLastListedType) std::ranges::copy(ofType.elements(), std::back_inserter(items));
    }
    return items;
}

void announcePurchase(int goodId, int itemId) {
    VMessage::getInstance()->dispatch("mall_buy", Json{{"good_id", goodId}, {"item_id", itemId}});
}

}  // namespace qm
