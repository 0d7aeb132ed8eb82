/*
 * Lets the user pick one of the accounts on a phone number, log in with it or go on to delete one.
 * The choice lives in instanceData as select_user_id, and the chosen row shows it by being
 * disabled. An entry first takes a just-deleted account out of the intent, then sets the choice,
 * then builds the rows; the order matters because the rows are made from both.
 */
#include "account/login/MultiUserSelectPanel.h"

#include "account/login/MultiUserDeletePanel.h"
#include "account/login/PhoneRequests.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void MultiUserSelectPanel::willLoad() {
    setBackground(kDimmed);
    addDependSheet("vipcode");
    addDependSheet("ph_user");
}

void MultiUserSelectPanel::willEnter() {
    dropDeletedAccount();
    // Drops the pointers to an earlier entry's rows before select walks them. At this point select
    // just stores the first remaining id, and makeRow disables the row that matches it.
    rows_.clear();
    select(intent["users"][0]["user_id"].asInt());

    auto* frame = addDialog<SmallTitleBox>(this, "选择账号");
    frame->hideCloseButton();
    addAccounts(frame);
    putTextButton("确定登录", "bm", [this] { logIn(); }).at(kMiddleX, middleY() - 352).named("confirm").in(frame);
}

// popData holds what the delete panel closed with. With users 7 and 9 and a deleted id of 7, the
// intent keeps 9; an id below 1 keeps the whole list.
void MultiUserSelectPanel::dropDeletedAccount() {
    const int deleted = popData["deleted_user_id"].asInt();
    Json remaining = Json::array();
    for (const Json& user : intent["users"].elements()) {
        if (deleted < 1 || user["user_id"] != deleted) remaining.PushBack(user);
    }
    setIntent("users", std::move(remaining));
}

void MultiUserSelectPanel::addAccounts(Node* frame) {
    const Grid grid{.pageSize = {1280, 360}, .columns = 2, .firstTile = {330, 180}, .spacing = {620, 0}};
    auto* pager = putPagedGrid(grid, intent["users"].size(), [this](int i) { return makeRow(intent["users"][i]); })
                      .at(320, middleY() - 100)
                      .named("accounts")
                      .in(frame);
    // A page holds two accounts, so dots and arrows appear from the third account on.
    if (pager->getPages() < 2) return;
    putPageDots(pager).at(kMiddleX, middleY() - 160).in(frame);
    addPageArrows(frame, pager, "g_page_next", 230, 1700);
}

RefPtr<Node> MultiUserSelectPanel::makeRow(const Json& user) {
    const int id = user["user_id"].asInt();
    // The chosen row is the disabled one.
    const auto row = putButton("ph_user_normal.png", "", "ph_user_selected.png", [this, id] { select(id); })
                         .tagged(id)
                         .named(format("user_%d", id))
                         .node();
    row->setEnabled(instanceData["select_user_id"] != id);
    rows_.push_back(row);

    putAvatar(user["avatar"].asString()).at(131, 172).in(row);
    putAvatarFrame("").at(131, 172).in(row);
    putLabel(UTF8Utils::ellipsis(user["nickname"].view(), 8), 36).anchored(anchor::kLeft).at(320, 220).in(row);
    putLabel(std::to_string(user["stars"].asInt()), 36).anchored(anchor::kLeft).at(323, 143).in(row);
    // Hidden for a lone account, so the list cannot be emptied from here.
    putButton("ph_user_del_normal.png", "", "", [this, id] { askToDelete(id); })
        .sized(80, 80)
        .at(593, 282)
        .named("delete")
        .visible(intent["users"].size() > 1)
        .in(row);
    return row;
}

void MultiUserSelectPanel::select(int userId) {
    setInstanceData("select_user_id", userId);
    for (auto* row : rows_) row->setEnabled(row->tag() != userId);
}

// The digest goes along because the deletion is itself a login.
void MultiUserSelectPanel::askToDelete(int userId) {
    openPanel<MultiUserDeletePanel>(
        {{"phone_no", intent["phone_no"]}, {"password", intent["password"]}, {"select_user_id", userId}});
}

void MultiUserSelectPanel::logIn() {
    const int userId = instanceData["select_user_id"].asInt();
    if (userId == 0) return;
    loginByPhone(this, chosenAccountLogin(intent, userId), [this](bool signedIn, const std::string&, const Json&) {
        signedIn ? completeSignIn(this) : toastError(kBadReplyMessage);
    });
}

}  // namespace qm
