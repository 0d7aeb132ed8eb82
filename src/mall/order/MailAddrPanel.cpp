/*
 * Sends the entered address as an "express_confirm" action and, once that is answered, swaps
 * itself for the panel of the item it belongs to.
 */
#include "mall/order/MailAddrPanel.h"

#include "mall/Goods.h"
#include "mall/ItemInfoPanel.h"
#include "mall/MallParts.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void MailAddrPanel::willEnter() {
    constexpr int kNotYetMailed = 1;
    const Json& parcel = intent["data"];
    logPageView(
        format("/Quillmoor/express.shtml?item_id=%d&code=%s", parcel["item_id"].asInt(), parcel["code"].asString()));
    // Status 1 gets the plain confirmation label; with any other status the button speaks of
    // confirming a change.
    addForm(Address::of(parcel), parcel["status"] == kNotYetMailed ? "确认" : "确认修改");
}

void MailAddrPanel::submit(const Address& entered) {
    const int id = intent["data"]["id"].asInt();
    const int goodId = intent["data"]["item_id"].asInt();
    const auto showItem = [this, id, goodId](const Json& result) {
        toastIfAny(result["msg"]);
        // Both ids have to match. When no owned item does, the panel just closes.
        for (const Json& item : ownedItems()) {
            if (item["id"] == id && item["item_id"] == goodId)
                return openPanel<ItemInfoPanel>({{"data", item}}, START_REPLACE);
        }
        finish();
    };
    closeKeyboard();
    actBehindOverlay(this, entered.appendedTo({{"type", "express_confirm"}, {"id", id}, {"item_id", goodId}}), showItem,
                     {.overlay = ConnectionPanel::create(false)});
}

}  // namespace qm
