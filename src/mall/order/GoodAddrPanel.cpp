/*
 * Checks an edited address, sends it to the service and returns it to the panel that opened the
 * form.
 */
#include "mall/order/GoodAddrPanel.h"

#include "services/screen/ScreenKit.h"

namespace qm {

void GoodAddrPanel::willEnter() {
    logPageView("/Quillmoor/address_edit.shtml");
    addForm(Address::of(intent), "保存并使用");
}

void GoodAddrPanel::submit(const Address& entered) {
    if (entered.receiver.empty()) return toastError("收件人不能为空");
    if (entered.mobile.empty()) return toastError("联系方式不能为空");
    if (entered.address.empty()) return toastError("收件地址不能为空");

    // The reply is not awaited: there is no callback, and the panel finishes right away with the
    // entered values.
    Player::me()->act(entered.appendedTo({{"type", "save_address"}}), {}, nullptr);
    closeKeyboard();
    finishWithData(entered.toJson());
}

}  // namespace qm
