#include "navigation/stages/map/StageShares.h"

#include "base/Deployment.h"
#include "community/share/WeixinSharePanel.h"
#include "services/OpenUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// An entry of the setting "share", and what its templates call the parameters.
struct Achievement {
    const char* entry;
    const char* idName;
    const char* trackName;
    int pictureType;
};

void share(const Achievement& achievement, int id) {
    const Json& profile = Player::me()->getProfile();
    OpenUtils::getInstance()->share(achievement.entry, {{"uid", profile["id"].asInt()},
                                                        {achievement.idName, id},
                                                        {"nickname", profile["nickname"].asString()},
                                                        {achievement.trackName, Deployment::current().shareTrackId}});
    logPageView(format("/Quillmoor/share.shtml?type=%s&%s=%d", achievement.entry, achievement.idName, id));
}

void offerShare(const Achievement& achievement, int id) {
    const auto prompt = WeixinSharePanel::create();
    prompt->shareCallback = [achievement, id] { share(achievement, id); };
    openPanel(prompt, {{"type", achievement.pictureType}});
}

bool toastShareResult(const Json& result) {
    const bool askedFriends = result["tag"] == "unlock";
    if (!askedFriends && result["tag"] != "clover" && result["tag"] != "category") return false;

    if (result["errCode"].asInt() == 0) {
        toastSuccess(askedFriends ? "求助好友成功！" : "分享成功！以后考试不挂科");
    } else if (const std::string reason = result["extra"].asString(); !reason.empty()) {
        toastError(reason);
    } else {
        toastError(askedFriends ? "糟糕！求助失败，请重试" : "分享失败，请重试");
    }
    return true;
}

}  // namespace

void offerCategoryShare(int categoryId) {
    offerShare({"category", "cid", "trace_id", 1}, categoryId);
}

void offerCloverShare(int stageId) {
    offerShare({"clover", "sid", "track_id", 0}, stageId);
}

void listenForShareResults(const void* owner) {
    VMessage::getInstance()->addListener("share_callback", toastShareResult, owner);
}

}  // namespace qm
