#include "services/screen/Sharing.h"

#include <algorithm>

#include "framework/VMessage.h"
#include "ui/screen/Opening.h"

namespace qm {

void toastShareResults(VSceneBase* screen, std::vector<std::string> names) {
    const auto onResult = [names = std::move(names)](const Json& result) {
        if (std::ranges::find(names, result["tag"].view()) == names.end()) return false;
        result["errCode"].asInt() == 0 ? toastSuccess("分享成功！") : toastError("分享失败，请重试");
        return true;
    };
    VMessage::getInstance()->addListener("share_callback", onResult, screen);
}

}  // namespace qm
