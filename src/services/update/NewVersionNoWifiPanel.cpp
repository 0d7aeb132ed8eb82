#include "services/update/NewVersionNoWifiPanel.h"

#include "ui/screen/Buttons.h"
#include "ui/screen/Dialogs.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm {
namespace {

constexpr const char* kWarning =
    R"(<div color="#FFF" fontSize="48" fontName="Arial" lineHeight="90" textAlign="center">)"
    "当前网络无Wi-Fi，继续下载可能会被运营商收取流量费用</div>";

}  // namespace

void NewVersionNoWifiPanel::willEnter() {
    auto* box = addDialog<SmallTitleBox>(this);
    putSprite("g_title_info.png").at(kMiddleX, middleY() + 360).z(5).in(box);
    putRichText(kWarning, 1000).at(screenCenter()).z(1).in(box);
    const auto confirm = [this] { finishWithData({{"comfirm", true}}); };
    putTextButton("继续下载", "bm", confirm).at(kMiddleX, middleY() - 360).z(5).named("confirm").in(box);
}

}  // namespace qm
