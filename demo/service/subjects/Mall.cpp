// The mall: goods, exchanges, the pupil's items, parcels and orders.

#include <algorithm>

#include "base/Text.h"
#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

// Serves both as the type of a good and, written as text, as the key of the magics in the state
// "items".
constexpr int kMagicType = 1;
constexpr int kFrameType = 100;
constexpr int kAwaitingAddress = 1;
constexpr int kAwaitingDispatch = 2;
// Each name is the request parameter to read and also the member it is stored under.
constexpr const char* kAddressParts[] = {"receiver", "mobile", "address"};

const Json& allGoods(Call& call) {
    return call.content("mall/mall")["goods"];
}

// Refuses goods marked sold out as well as unknown ones, so callers can use the result without
// looking at either again.
const Json& goodById(Call& call, int id) {
    const Json& good = elementById(allGoods(call), id);
    if (good.isNull()) call.refuse("没有这件商品");
    if (good["sold_out"].isTrue()) call.refuse("这件商品还没有上架");
    return good;
}

Json& ownedItems(Call& call) {
    return call.state("mall_items", Json::array());
}

// Only frames are limited to one per pupil. For goods of other types this is false however many
// are owned.
bool ownsFrame(Call& call, const Json& good) {
    return good["type"] == kFrameType && std::ranges::any_of(ownedItems(call).elements(), [&](const Json& item) {
               return item["item_id"] == good["id"];
           });
}

// "id" is the number of the pupil's own item and "item_id" that of the good it came from, and both
// must agree. The result refers to the stored item, so what setRenewal and mailItem write to it is
// kept.
Json& askedItem(Call& call) {
    Json* item = findById(ownedItems(call), call.intParam("id"));
    if (!item || (*item)["item_id"] != call.intParam("item_id")) call.refuse("你还没有这件宝贝");
    return *item;
}

// One empty part refuses the whole address, so a returned address has all three filled in.
Json askedAddress(Call& call) {
    Json address;
    for (const char* part : kAddressParts) {
        if (call.param(part).empty()) call.refuse("请先填写收件地址");
        address.at(part) = call.param(part);
    }
    return address;
}

int magicsHeld(Call& call) {
    return call.state("items")[std::to_string(kMagicType)][0]["count"].asInt();
}

// The goods, the pupil's items and the rules travel together.
void sendMall(Call& call) {
    // Worked on as a copy, because the marks below hold for this pupil alone and the content is
    // shared.
    Json goods = allGoods(call);
    for (Json& good : goods.elements()) {
        if (!ownsFrame(call, good)) continue;
        good.at("status") = 1;
        good.at("remind") = "已拥有";
    }
    Json itemsByType = Json::object();
    // Also a copy: the count put in below is for sending, and the true number of magics stays in
    // the state "items".
    for (Json item : ownedItems(call).elements()) {
        // The time magic is one item of as many as are held, spent in stages and bought again here.
        if (item["type"] == kMagicType) item.at("count") = magicsHeld(call);
        // Magics that are all spent drop out of the answer here, but their item stays stored, and
        // give finds it again at the next purchase.
        if (item["count"].asInt() < 1) continue;
        Json& ofType = itemsByType.at(std::to_string(item["type"].asInt()));
        if (ofType.isNull()) ofType = Json::array();
        ofType.PushBack(item);
    }
    call.addItem("goods", goods);
    call.addItem("mall_items", itemsByType);
    call.addItem("shoping_guide", call.content("mall/mall")["guide"]);
}

// Takes no payment, so callers settle that first. Only the item given last carries "is_new". The
// result refers to the stored item, which lets exchange and ship add to it afterwards.
Json& give(Call& call, const Json& good) {
    for (Json& older : ownedItems(call).elements()) older.RemoveMember("is_new");
    if (good["type"] == kMagicType) {
        const auto isMagic = [](const Json& item) { return item["type"] == kMagicType; };
        const auto owned = ownedItems(call).elements();
        // The magic is kept as a single item, so buying it again only renews the mark and the
        // time. The number held is raised in exchange.
        if (const auto found = std::ranges::find_if(owned, isMagic); found != owned.end()) {
            found->at("is_new") = true;
            found->at("get_time") = call.dateTime();
            return *found;
        }
    }
    // Numbered by how many are owned, so the third item gets id 3. This gives distinct numbers as
    // long as items are not removed from the list.
    Json item{{"id", ownedItems(call).size() + 1},
              {"item_id", good["id"]},
              {"count", 1},
              {"is_new", true},
              {"get_time", call.dateTime()}};
    for (const char* member : {"type", "name", "picture", "frame", "frame_large", "spec", "price", "can_express"}) {
        if (good.has(member)) item.at(member) = good[member];
    }
    // The item waits in this state until mailItem supplies an address and ship moves it on to
    // kAwaitingDispatch.
    if (good["can_express"].isTrue()) item.at("status") = kAwaitingAddress;
    return ownedItems(call).PushBack(item);
}

void ship(Json& item, const Json& address) {
    item.at("status") = kAwaitingDispatch;
    item.at("can_express") = true;
    item.at("ship_to") = address;
    item.at("express_msg") = "宝贝正在打包，很快就会寄出。";
}

// Goods with a "price" need real payment and go through createOrder instead. Of the other two,
// gems take precedence: a good that has both costs gems only.
void charge(Call& call, const Json& good) {
    if (good.has("price")) call.refuse("这件商品需要付款");
    good.has("gems") ? call.spendGems(good["gems"].asInt()) : call.spendCoins(good["coins"].asInt());
}

void exchange(Call& call) {
    const Json& good = goodById(call, call.intParam("id"));
    // Asked before charge, so that a frame already owned costs nothing.
    if (ownsFrame(call, good)) call.refuse("你已经有这个装扮了");
    charge(call, good);

    Json& item = give(call, good);
    if (good.has("renew")) item.at("renew") = call.intParam("renew");
    // The life is given in days: 30 becomes 2592000 seconds from now, and the first ten characters
    // keep the date without the time.
    if (good.has("life"))
        item.at("extra_msg") = "可以用到 " + call.dateTime(good["life"].asInt() * 86400).substr(0, 10);
    if (good["type"] == kMagicType) {
        item.at("extra_msg") = "答错题的时候就可以使用";
        Json& magics = call.state("items").at(std::to_string(kMagicType));
        // The new count is read from the old list before that list is replaced, so 4 held becomes
        // 5. This comes before sendMall, which takes the magic's count from here.
        magics = Json::array({Json{{"count", magics[0]["count"].asInt() + 1}}});
        call.include("items");
    }
    sendMall(call);
}

// The profile holds both the picture and the number of the good, and taking the frame off resets
// the two together. The item itself is not changed.
void wear(Call& call, bool on) {
    const Json& item = askedItem(call);
    if (item["type"] != kFrameType) call.refuse("这件宝贝不能装扮");
    call.profile().at("frame") = on ? item["frame"] : "";
    call.profile().at("frame_id") = on ? item["item_id"] : 0;
    call.result() = {{"msg", on ? "装扮成功" : "已卸下装扮"}};
}

void setRenewal(Call& call) {
    Json& item = askedItem(call);
    item.at("renew") = call.intParam("renew");
    call.result() = {{"msg", call.intParam("renew") ? "已开启自动续费" : "已关闭自动续费"}, {"data", item}};
    sendMall(call);
}

void describeParcel(Call& call) {
    const Json& item = askedItem(call);
    // An item already on its way shows the address it was sent to, any other the saved one. A copy
    // is taken so that the members added below do not end up in either address.
    Json parcel = item.has("ship_to") ? item["ship_to"] : call.state("address");
    for (const char* member : {"id", "item_id", "status"}) parcel.at(member) = item[member];
    // Padded to four digits: item 7 has the code QM0007.
    parcel.at("code") = format("QM%04d", item["id"].asInt());
    call.result() = {{"data", parcel}};
}

void mailItem(Call& call) {
    Json& item = askedItem(call);
    if (!item["can_express"].isTrue()) call.refuse("这件宝贝不用邮寄");
    ship(item, askedAddress(call));
    call.result() = {{"msg", "地址已提交"}};
    sendMall(call);
}

void describeOrder(Call& call) {
    Json good = goodById(call, call.intParam("id"));
    // The notice is copied before it is assigned, as source and target are members of the same
    // object.
    if (good.has("order_notice")) good.at("remind") = Json(good["order_notice"]);
    good.at("addr") = call.state("address");
    call.result() = {{"data", good}};
}

// The address is known already, so the item goes straight to kAwaitingDispatch, even if give has
// just set it to wait for one.
int giveAndShip(Call& call, const Json& good, const Json& address) {
    Json& item = give(call, good);
    ship(item, address);
    return item["id"].asInt();
}

void sellForCoinsOrGems(Call& call) {
    const Json& good = goodById(call, call.intParam("id"));
    charge(call, good);
    call.result() = {{"msg", "兑换成功"}, {"user_item_id", giveAndShip(call, good, askedAddress(call))}};
    sendMall(call);
}

void createOrder(Call& call) {
    const Json& good = goodById(call, call.intParam("id"));
    if (!good.has("price")) call.refuse("这件商品不用付款");
    // Orders are kept in the world rather than in the pupil's state, so each records its user_id,
    // which confirmOrder compares with the caller.
    Json& orders = call.world("orders", Json::array());
    const int id = orders.size() + 1;
    orders.PushBack({{"id", id}, {"user_id", call.userId()}, {"good_id", good["id"]}, {"ship_to", askedAddress(call)}});

    Json& order = call.result().at("data") = {{"order_id", id}};
    // Two parameters with similar names: "paytype" chooses payment by code and ends the function
    // here, while "pay_type" is merely sent back with the payment data.
    if (call.param("paytype") == "codes") {
        for (const char* code : {"wxcode", "alicode"}) order.at(code) = "{base}/files/mall/pay_code.png";
        return call.showPayLink(format("%s/cr/service/simulated_payment.php?order_id=%d", call.origin(), id));
    }
    order.at("pay_type") = call.param("pay_type");
    order.at("pay_data") = {{"order_id", id}, {"amount", good["price"]}};
    if (good.has("confirm")) {
        order.at("comfirm_box") = 1;
        order.at("confirm_html") = good["confirm"];
    }
}

// What the app says about "success" proves nothing: only the payment itself does.
void confirmOrder(Call& call) {
    Json* order = findById(call.world("orders"), call.intParam("order_id"));
    if (!order || (*order)["user_id"] != call.userId()) call.refuse("没有这个订单");
    if (!call.world("payments").has(call.param("order_id"))) call.refuse("还没有收到付款");

    // The item number stored in the order shows that the goods were given. Confirming again skips
    // this block and returns the same number, so one payment yields one item.
    if (!order->has("user_item_id")) {
        const int itemId = giveAndShip(call, goodById(call, (*order)["good_id"].asInt()), (*order)["ship_to"]);
        order->at("user_item_id") = itemId;
    }
    call.result() = {{"message", "付款成功，宝贝很快就会寄出"}, {"user_item_id", (*order)["user_item_id"]}};
    sendMall(call);
}

// Only notes the payment, and the goods follow when confirmOrder finds it. The key is the
// parameter's text in both places. Following the link twice sets the same mark again.
void payByLink(Call& call) {
    if (!findById(call.world("orders"), call.intParam("order_id"))) call.refuse("没有这个订单");
    call.world("payments").at(call.param("order_id")) = true;
    call.result() = {{"message", "模拟付款成功"}};
}

}  // namespace

void addMall(Subjects& subjects) {
    subjects.read("goods", sendMall);
    subjects.action("buy_by_id", exchange);
    subjects.action("use_item", [](Call& call) { wear(call, true); });
    subjects.action("unuse_item", [](Call& call) { wear(call, false); });
    subjects.action("set_renew", setRenewal);
    subjects.action("express_item", describeParcel);
    subjects.action("express_confirm", mailItem);
    // This address is what describeOrder sends along, and describeParcel too while an item has no
    // "ship_to" of its own.
    subjects.action("save_address", [](Call& call) { call.state("address") = askedAddress(call); });
    subjects.action("good_detail", describeOrder);
    subjects.action("good_sell", sellForCoinsOrGems);
    subjects.action("good_order", createOrder);
    subjects.action("good_order_result", confirmOrder);
    subjects.endpoint("simulated_payment.php", payByLink);
}

}  // namespace qm::demo
