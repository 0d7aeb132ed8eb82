/*
 * Brings a book's files onto the device and then hands over to the reader. If the files are there
 * already, willEnter goes straight on; otherwise it shows a progress box and starts the download,
 * at once on Wi-Fi or after the panel's consent, which arrives in willDiscover. While the download
 * runs, a timer polls its progress, and its end leads either to the reader or to a box that can be
 * tapped for another try. How the visit ended is kept in instanceData under "action" for willExit
 * to report.
 */
#include "products/reading/DianDuScene.h"

#include "data/files/FileServer.h"
#include "platform/PlatformUtils.h"
#include "products/reading/Book.h"
#include "products/reading/DianDuNoWifiPanel.h"
#include "products/reading/DianduPlayScene.h"
#include "services/screen/ScreenKit.h"
#include "ui/style/Magician.h"

namespace qm {

namespace {

constexpr const char* kDownloadFailed = "音频和图片下载失败";
constexpr double kBytesPerMegabyte = 1000000;

Magician* style() {
    return Magician::getInstance("style_diandu_load.json");
}

}  // namespace

void DianDuScene::willLoad() {
    addDependSheet("diandu");
    style()->loadChildren(root, "bgs");
    coverScreen(root->child("backdrop"));
    setLoading(LoadingPanel::create(false, true, true));
    logPageView(format("/Quillmoor/diandu_load.shtml?product=%d", productId()));

    const RequestParams read{{"type", "diandu"}, {"product_id", productId()}};
    // The later steps read the book's record from the cache under this key, so the request takes
    // another way when it is not there yet.
    if (Player::me()->hasCache(bookKey(productId()))) {
        Player::me()->preload(read, {}, this, true);
    } else {
        preloadBeforeEnter(this, read);
    }
}

void DianDuScene::willEnter() {
    style()->loadChildren(root, "loaded_bg");
    // This comes before trackIn and the notice box, so a book that is on the device opens without
    // either.
    if (FileServer::getInstance()->isGroupDownloaded(bookKey(productId()))) return openBook();

    trackIn(this, "diandu_download_start", {{"id", productId()}, {"name", record()["name"].asString()}});
    addNoticeBox();
    style()->loadChildren(root, "overs");
    if (auto* back = root->find<VButton>("btn_back")) back->clickCallback = [this] { leave("close"); };

    if (PlatformUtils::isOnWifi()) return doDownload();
    // The panel opens a moment later, outside willEnter. Its answer comes back through
    // willDiscover.
    root->scheduleOnce("sss", 0.01f, [] { openPanel<DianDuNoWifiPanel>(); });
}

void DianDuScene::willExit() {
    // A visit without an entry time has no length to report.
    if (!instanceData.has("comein_time")) return;
    trackOut(this, "diandu_download_end",
             {{"id", productId()},
              {"name", record()["name"].asString()},
              {"time", secondsSinceIn(this)},
              {"action", instanceData["action"].asString("close")}});
}

void DianDuScene::willDiscover(const Json& data) {
    // Results without an answer are ignored; a refusal leaves the scene.
    if (!data.has("comfirm")) return;
    data["comfirm"].isTrue() ? doDownload() : leave("cancel");
}

const Json& DianDuScene::record() const {
    return Player::me()->getData(bookKey(productId()));
}

void DianDuScene::addNoticeBox() {
    auto* box = putNineSlice("g_gray_s9.png", 910, 170).at(900, middleY()).named("notice_bg").in(root);
    noticeLabel_ =
        putLabel("正在下载音频和图片资源", 36).anchored(anchor::kLeft).at(50, 100).named("notice_label").in(box);
    sizeLabel_ = putLabel("", 36).anchored(anchor::kRight).at(850, 100).named("size_label").in(box);
    putSprite("v_progress_bg.png").at(450, 50).scaled(0.75f, 1).in(box);
    bar_ = put(ProgressTimer::createBar("v_progress.png")).at(450, 50).scaled(0.75f, 1).in(box);
    // The timer hangs on the bar, and showProgress relies on the bar and both labels, which are
    // made by now.
    if (bar_) bar_->schedule("download_progress", 0.3f, [this] { showProgress(); });
}

void DianDuScene::doDownload() {
    const Json& files = record()["files"];
    // Without a list of files there is nothing to fetch; the scene stays open with a message.
    if (!files.isArray()) return toastError(kDownloadFailed);

    const auto onEnd = [this](const GroupDownloadContext& download) {
        // Any end other than Finished counts as a failure.
        if (download.state != GroupState::Finished) return offerRetry();
        root->scheduleOnce("delay_jump", 0.05f, [this] {
            // Set before the scene is replaced, as willExit would otherwise report "close".
            setInstanceData("action", "finished");
            openBook();
        });
    };
    FileServer::getInstance()->groupDownload(files, bookKey(productId()), this, onEnd);
}

void DianDuScene::showProgress() {
    const auto& download = FileServer::getInstance()->getGroupDownloadProgress(bookKey(productId()));
    // This stands before the check of the size, so the text changes even when the total is
    // unknown.
    if (download.state == GroupState::Unzipping) noticeLabel_->setString("正在解压缩");
    // Guards the division below while no total is known.
    if (download.totalBytes <= 0) return;

    // 2500000 of 10000000 bytes show as "2.50M/10.00M" and fill the bar to 25.
    const double done = static_cast<double>(download.downloadedBytes) / kBytesPerMegabyte;
    const double total = static_cast<double>(download.totalBytes) / kBytesPerMegabyte;
    sizeLabel_->setString(format("%.2fM/%.2fM", done, total));
    bar_->setPercentage(static_cast<float>(done * 100 / total));
}

void DianDuScene::offerRetry() {
    if (noticeLabel_) noticeLabel_->setString("音频和图片下载失败，请点击重试");
    toastError(kDownloadFailed);
    // Another try is a fresh scene for the same product in place of this one, so it goes through
    // loading, the Wi-Fi check and the panel again.
    onTap(root->child("notice_bg"), [this] { openScene<DianDuScene>({{"product_id", productId()}}, START_REPLACE); });
}

void DianDuScene::openBook() {
    openScene(DianduPlayScene::create(), {{"product_id", productId()}}, START_REPLACE);
}

void DianDuScene::leave(const char* action) {
    // The action has to be stored before finish(), because willExit reads it.
    setInstanceData("action", action);
    finish();
}

}  // namespace qm
