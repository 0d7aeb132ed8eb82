/*
 * Shows one owned item and the action it allows: wearing or taking off an avatar frame, switching
 * its renewal, or having a real item mailed. The buttons send a request built on itemAction().
 * Nodes aren't updated in place: after a renewal or wearing request the panel is replaced by a new
 * one through reopenWith(), while mailing leads on to MailAddrPanel.
 */
#include "mall/ItemInfoPanel.h"

#include "mall/Goods.h"
#include "mall/MallParts.h"
#include "mall/order/MailAddrPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The values of "status" for which addActionButton offers mailing. Other numbers match neither
// name and get no button.
enum class Mailing { NotYet = 1, Requested = 2 };

constexpr float kTextWidth = 732;
constexpr std::size_t kUpToMinutes = 16;  // "2026-03-02 10:00"

// Leaves out two "spec" entries, the parcel number and the item's state. The time line says
// "bought" for an item priced in money and "exchanged" for the rest, and loses its seconds:
// "2026-03-02 10:00:45" ends at "10:00".
std::string describe(const Json& item, TextOf text) {
    std::string details;
    for (const auto& [label, value] : item["spec"].members()) {
        if (label != "快递单号" && label != "宝贝状态") details += format("<p>%s：%s</p>", text(label), text(value));
    }
    std::string time;
    if (item.has("get_time")) {
        time = format(Price::of(item).isMoney() ? "<p>购买时间：%s</p>" : "<p>兑换时间：%s</p>",
                      text(item["get_time"].view().substr(0, kUpToMinutes)));
    }
    return format(
        "<div textAlign=\"left\" fontSize=\"42\"><p>宝贝名称：<span  color=\"#fefb00\">%s</span></p>%s%s</div>",
        text(item["name"]), details, time);
}

// "reload" tells the new panel that it follows another one for the same item; willEnter passes
// this on to the box.
void reopenWith(const Json& item) {
    openPanel<ItemInfoPanel>({{"data", item}, {"reload", 1}}, START_REPLACE);
}

}  // namespace

void ItemInfoPanel::willLoad() {
    prepareMallPanel(this);
}

void ItemInfoPanel::willEnter() {
    const auto box = SmallTitleBox::create(false, true, !intent.has("reload"));
    addDialog(this, box);
    putSprite("mall_item_title.png").at(kMiddleX, middleY() + 366).z(5).in(box);

    if (isAvatarFrame(item())) {
        putFramePreview(item(), 1).at(575, middleY() + 93).in(box);
        // The renewal line depends on the key being there, not on its value: a "renew" of 0 still
        // shows the box, unticked.
        if (item().has("renew")) addRenewal(box);
    } else {
        putRemoteImage(detailPicture(item()), {340, 340}).at(575, middleY() + 47).in(box);
    }
    addDescription(box);
    putSpriteIfAny(format("mall_item_st_%d.png", item()["status"].asInt())).at(423, middleY() + 293).in(box);
    addActionButton(box);
}

void ItemInfoPanel::addRenewal(Node* box) {
    const bool renews = item()["renew"].asInt() > 0;
    putLabel("自动续费：", 42).at(916, middleY() + 13).in(box);
    auto* button = put(VButton::create(makeRenewalBox(renews))).at(1040, middleY() + 14).named("renew").in(box);
    // The click asks for the opposite of what was drawn. The box itself doesn't change; the panel
    // opened after the reply draws the new state.
    button->clickCallback = [this, renews] { setRenewal(!renews); };
}

void ItemInfoPanel::addDescription(Node* box) {
    const auto* description = putGoodsText(kTextWidth, [this](TextOf text) { return describe(item(), text); })
                                  .anchored(anchor::kTopLeft)
                                  .at(815, middleY() + 230)
                                  .named("description")
                                  .in(box);
    if (item().has("extra_msg")) {
        auto* plate = putSprite("mall_item_msg_bg.png").at(kMiddleX, middleY() - 260).in(box);
        putRichText(format("<div fontSize=\"40\">%s</div>", item()["extra_msg"].asString()), 650).centeredIn(plate);
    }
    if (item().has("express_msg")) {
        // The description's height varies with the number of "spec" lines, so the parcel message
        // starts at the origin of its bounds instead of a fixed height. With the origin at 815,
        // 400 the status picture goes to 786, 368.
        const Vec2 below = description->bounds().origin();
        putRichText(format("<div textAlign=\"left\" fontSize=\"42\">%s</div>", item()["express_msg"].asString()),
                    kTextWidth)
            .anchored(anchor::kTopLeft)
            .at(below)
            .in(box);
        putSpriteIfAny(format("mall_item_sst_%d.png", item()["status"].asInt())).at(below - Vec2{29, 32}).in(box);
    }
}

void ItemInfoPanel::addActionButton(Node* box) {
    const auto addButton = [box](const char* caption, OnClick onClick) {
        putTextButton(caption, "bm", std::move(onClick)).at(kMiddleX, middleY() - 354).in(box);
    };
    const auto mailing = static_cast<Mailing>(item()["status"].asInt());
    if (isAvatarFrame(item())) {
        // The profile names the worn frame by "item_id", not by the "id" of the owned item.
        const bool worn = Player::me()->getProfile()["frame_id"].asInt() == item()["item_id"].asInt();
        addButton(worn ? "卸下装扮" : "立即使用", [this, worn] { wear(!worn); });
    } else if (item()["can_express"].isTrue() && (mailing == Mailing::NotYet || mailing == Mailing::Requested)) {
        // Both states send the same request; only the caption differs.
        addButton(mailing == Mailing::NotYet ? "立即邮寄" : "查看信息", [this] { askToMail(); });
    }
}

// The fields that every action on this item sends. A caller may append its own, as setRenewal
// does.
RequestParams ItemInfoPanel::itemAction(const char* type) const {
    return {{"type", type},
            {"id", item()["id"].asInt()},
            {"item_type", item()["type"].asInt()},
            {"item_id", item()["item_id"].asInt()}};
}

void ItemInfoPanel::setRenewal(bool renew) {
    RequestParams action = itemAction("set_renew");
    action.emplace_back("renew", renew ? 1 : 0);
    // The reply carries the changed item, and the new panel is built from that, not from the old
    // data.
    const auto onSet = [](const Json& result) {
        toastIfAny(result["msg"]);
        reopenWith(result["data"]);
    };
    actBehindOverlay(this, action, onSet, {.overlay = ConnectionPanel::create(false)});
}

// Accepted or refused, the panel is reopened with the same item. The button's caption comes out
// right because addActionButton reads the worn frame from the profile again.
void ItemInfoPanel::wear(bool on) {
    const auto onChanged = [this](const Json& result) {
        toastIfAny(result["msg"]);
        reopenWith(item());
    };
    const auto onRefused = [this](const std::string& message, const Json&) {
        toastError(message);
        reopenWith(item());
    };
    actBehindOverlay(this, itemAction(on ? "use_item" : "unuse_item"), onChanged,
                     {.overlay = ConnectionPanel::create(false), .onFailure = onRefused});
}

// The address panel works on the data of the reply and takes this panel's place. No failure
// handler is given here, unlike in wear().
void ItemInfoPanel::askToMail() {
    actBehindOverlay(this, itemAction("express_item"), [](const Json& result) {
        openPanel<MailAddrPanel>({{"data", result["data"]}}, START_REPLACE);
    });
}

}  // namespace qm
