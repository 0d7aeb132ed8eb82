#pragma once

#include <string>
#include <vector>

#include "base/Json.h"

// What the mall's panels need to know about goods on sale and about the items that the pupil owns.
namespace qm {

enum class SaleType { Exchange = 0, OrderForMoney = 1, OrderForCoinsOrGems = 2 };

struct Price {
    enum class Currency { Coin, Gem, Money };

    // Money when the good has a "price", else gems when it has any, else coins.
    static Price of(const Json& good);

    // As in the names of frames: "coin", "gem" or "money".
    const char* currencyName() const;
    // "¥9.90", "12万豆" or "300万币".
    std::string text() const;
    const char* unit() const { return currency == Currency::Gem ? "万豆" : "万币"; }
    bool isMoney() const { return currency == Currency::Money; }

    Currency currency;
    std::string amount;
};

SaleType saleTypeOf(const Json& good);

bool isAvatarFrame(const Json& goodOrItem);
bool isDress(const Json& good);
std::string detailPicture(const Json& goodOrItem);

// The items of the types that the mall lists, in the service's order.
std::vector<Json> ownedItems();

// Leaves word for the mall, which then shows the new item.
void announcePurchase(int goodId, int itemId);

}  // namespace qm
