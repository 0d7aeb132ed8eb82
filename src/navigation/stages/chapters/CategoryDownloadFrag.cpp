/*
 * Requests the pack's data under a loading panel in willLoad, and draws in willEnter what the
 * player then holds. The button hands the intent on to the dialog that decides whether the network
 * needs a warning.
 */
#include "navigation/stages/chapters/CategoryDownloadFrag.h"

#include "navigation/stages/chapters/CategoryNoWifiFrag.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// A slash marks an image to fetch, as in "a/b.png"; a name without one is taken as a sprite frame.
RefPtr<Node> makeLogo(const std::string& urlOrFrame) {
    if (urlOrFrame.find('/') != std::string::npos) return putRemoteImage(urlOrFrame).node();
    return putSpriteIfAny(urlOrFrame).node();
}

}  // namespace

void CategoryDownloadFrag::willLoad() {
    // On a return nothing is requested, and willEnter uses the data that the player already holds.
    if (isReturning()) return;
    setLoading(ConnectionPanel::create(true));
    const auto onAnswer = [endTask = pendingTask(this)](bool ok, const std::string& message, const Json&) {
        endTask(ok, message);
    };
    Player::me()->act({{"type", "package_info"}, {"category_id", categoryId()}}, onAnswer, this);
}

void CategoryDownloadFrag::willEnter() {
    auto* box = addBox("boxt_icon_download.png", "离线缓存");
    traceStep(format("cate-dl-%d", categoryId()));

    const Json& info = Player::me()->getPackageInfo(categoryId());
    put(makeLogo(info["tl_logo"].asString())).anchored(0, 1).at(285, middleY() + 380).z(1).in(box);
    putRichText(info["description"].asString(), 1200).at(screenCenter()).z(1).in(box);
    putTextButton("继续下载", "bm", [this] { openPanel<CategoryNoWifiFrag>(intent, START_REPLACE); })
        .at(kMiddleX, middleY() - 355)
        .z(5)
        .in(box);
}

}  // namespace qm
