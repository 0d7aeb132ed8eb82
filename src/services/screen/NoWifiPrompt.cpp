/*
 * Builds the mobile-data warning as a dialog in the caller's panel, with an icon above the text
 * and the confirm button below it.
 */
#include "services/screen/NoWifiPrompt.h"

#include "ui/screen/Buttons.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm {

SmallTitleBox* addNoWifiPrompt(VPanel* panel, const std::string& reason) {
    // An empty reason adds no paragraph, so the standing warning does not start with a blank line.
    const std::string warning =
        format(R"(<div color="#FFF" fontSize="48" fontName="Arial" lineHeight="90" textAlign="center">)"
               "%s<p>当前网络无Wi-Fi，继续下载可能会被运营商收取流量费用</p></div>",
               reason.empty() ? "" : markup("<p>%s</p>", reason));
    // Code that reads the panel's result must use the key "comfirm" in exactly this spelling.
    const auto confirm = [panel] { panel->finishWithData({{"comfirm", true}}); };

    auto* box = addDialog<SmallTitleBox>(panel);
    putSprite("g_title_info.png").at(kMiddleX, middleY() + 360).z(5).in(box);
    putRichText(warning, 1000).at(screenCenter()).z(1).in(box);
    putTextButton("继续下载", "bm", confirm).at(kMiddleX, middleY() - 360).z(5).named("confirm").in(box);
    return box;
}

}  // namespace qm
