/*
 * Builds two confirmation dialogs from one helper, which stacks a title, a rich-text question and
 * a confirm button. The panels differ only in the question and in what the button does: one hands
 * its answer back to whoever opened it, the other clears the cache itself.
 */
#include "account/settings/Confirmations.h"

#include "routes/Routes.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

void addQuestion(VPanel* panel, const char* question, OnClick onConfirm) {
    constexpr const char* kText =
        "<div color=\"#FFF\" fontSize=\"48\" fontName=\"Arial\" lineHeight=\"90\" textAlign=\"center\">%s</div>";
    auto* frame = addDialog<SmallTitleBox>(panel);
    putSprite("g_title_info.png").at(kMiddleX, middleY() + 360).z(5).in(frame);
    putRichText(format(kText, question), 900).at(screenCenter()).z(1).in(frame);
    putButton("g_confirm", std::move(onConfirm)).at(kMiddleX, middleY() - 360).named("confirm").in(frame);
}

}  // namespace

void ConfirmLogoutPanel::willEnter() {
    addQuestion(this, "退出登录，将删除你已缓存的全部内容，确定退出登录吗？", [this] {
        finishWithData({{"logout_confirm", 1}});
    });
}

void ConfirmClearPanel::willEnter() {
    addQuestion(this, "清除缓存，将删除你已缓存的全部内容\n确定清除缓存吗？", [] {
        toastSuccess("清除缓存成功");
        Player::me()->clearFileCache();
        // Home is built anew here, so no screen from before the clearing stays in use.
        VDirector::getInstance()->replaceAndPopTo(routes::homeScene(), 0);
    });
}

}  // namespace qm
