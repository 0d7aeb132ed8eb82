// Buying time magics with coins. Spending them is in Exercises.cpp.

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

constexpr int kLargestPurchase = 10;

void buyMagic(Call& call) {
    const Json& magic = call.content("settings")["marktime"];
    const int count = call.intParam("count");
    if (magic["type"] != call.intParam("magic_type")) call.refuse("没有这种魔法");
    // Checked before the multiplication below, where a count of -1 would give a negative cost.
    if (count < 1 || count > kLargestPurchase) call.refuse("兑换数量不对");
    call.spendCoins(count * magic["price"].asInt());

    Json& owned = call.state("items", Json::object()).at(call.param("magic_type"));
    // The count lives in the first element of a list, where spendMagic and the mall read it, so an
    // empty entry first gets one blank object.
    if (owned.empty()) owned = Json::array({Json::object()});
    addTo(owned.elements().front(), "count", count);
    call.include("items");
}

}  // namespace

void addMagic(Subjects& subjects) {
    subjects.action("buy_by_type", buyMagic);
}

}  // namespace qm::demo
