/*
 * Asks for confirmation and then deletes one account of a phone number. The deletion travels as a
 * phone login for that account with an extra action, and a confirmed one closes the panel with the
 * deleted id.
 */
#include "account/login/MultiUserDeletePanel.h"

#include "account/login/PhoneRequests.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void MultiUserDeletePanel::willLoad() {
    setBackground(kDimmed);
    addDependSheet("vipcode");
    addDependSheet("ph_user");
}

void MultiUserDeletePanel::willEnter() {
    auto* frame = addDialog<SmallTitleBox>(this, "温馨提示");
    putLabel("确定要删除此账号吗？", 48).at(kMiddleX, middleY() + 60).in(frame);
    putLabel("删除后将无法使用此账号登录", 48, {254, 251, 0}).at(kMiddleX, middleY() - 10).in(frame);
    putTextButton("确定删除", "gm", [this] { deleteAccount(); }).at(700, middleY() - 352).named("confirm").in(frame);
    putTextButton("取消删除", "bm", [this] { finish(); }).at(1220, middleY() - 352).named("cancel").in(frame);
}

void MultiUserDeletePanel::deleteAccount() {
    const int userId = intent["select_user_id"].asInt();
    if (userId == 0) return;
    RequestParams params = chosenAccountLogin(intent, userId);
    params.emplace_back("multi_action", "delete");
    // A deletion signs nobody in, so the first argument is ignored and the reply decides: success
    // 0 with delete_success 1 closes the panel, while success 0 with delete_success 0 toasts and
    // keeps it open.
    loginByPhone(this, std::move(params), [this, userId](bool, const std::string&, const Json& result) {
        const bool deleted = result["success"] == 0 && result["delete_success"].asInt() > 0;
        deleted ? finishWithData({{"deleted_user_id", userId}}) : toastError(kBadReplyMessage);
    });
}

}  // namespace qm
