#include "services/update/NewVersionPanel.h"

#include "engine/render/ProgressTimer.h"
#include "framework/VEventDispatcher.h"
#include "platform/PlatformUtils.h"
#include "services/update/NewVersionNoWifiPanel.h"
#include "services/update/PackageDownload.h"
#include "ui/containers/VuiScrollView.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Dialogs.h"
#include "ui/screen/Opening.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm {
namespace {

constexpr float kProgressInterval = 0.5f;
constexpr float kSecondPressWindow = 1.5f;
constexpr double kMegabyte = 1048576;

}  // namespace

NewVersionPanel::NewVersionPanel() {
    name = "new_version";
}

void NewVersionPanel::willEnter() {
    addBox();
    addDescription();
    addUpdateButton();
    addProgress();
    listen();

    if (offer()["force_update"].isTrue()) {
        disableClose();
    }
    if (PackageDownload::getInstance()->isRunning()) {
        showDownloading();
    }
    // The consent holds for one download, not for every later rebuild.
    const bool confirmed = popData["comfirm"].isTrue();
    popData.RemoveMember("comfirm");
    if (confirmed) {
        doUpdate(offer()["url"].asString(), false);
    }
}

void NewVersionPanel::addBox() {
    const auto box = SmallTitleBox::create(true, true, true);
    addDialog(this, box);
    box_ = box;
    keyPress = nullptr;
    quitArmed_ = false;
}

void NewVersionPanel::addDescription() {
    constexpr Size kView{1200, 680};
    constexpr float kMargin = 50;
    const auto description =
        putParagraph(offer()["desc"].asString(), 36, kView.width - 2 * kMargin, TextAlign::Left).node();
    description->setLineHeight(56);
    const float top = std::max(description->height() + 300, kView.height);

    auto* scroll =
        put(VuiScrollView::create()).sized(kView).anchored(anchor::kCenter).at(kMiddleX, middleY() - 15).in(box_);
    scroll->setInnerContainerSize({kView.width, top});
    putSprite("newversion_word.png").anchored(anchor::kTopLeft).at(kMargin, top - 50).in(scroll);
    putBoldLabel(format("最新版本：%s", offer()["version"].asString()), 48)
        .anchored(anchor::kTopLeft)
        .at(kMargin, top - 110)
        .in(scroll);
    put(description).anchored(anchor::kTopLeft).at(kMargin, top - 180).in(scroll);
}

void NewVersionPanel::addUpdateButton() {
    const auto update = [this] { doUpdate(offer()["url"].asString(), true); };
    updateButton_ = putTextButton("更新", "bm", update).at(kMiddleX, middleY() - 360).z(5).named("doupdate").in(box_);
}

void NewVersionPanel::addProgress() {
    progress_ = putGroup({800, 100}).anchored(anchor::kCenter).at(kMiddleX, middleY() - 300).hidden().in(box_);
    const Vec2 barCenter{progress_->width() / 2, 20};
    putLabel("", 36).anchored(anchor::kLeft).at(70, 70).named("progress_text").in(progress_);
    putSprite("newversion_bg.png").at(barCenter).in(progress_);
    put(ProgressTimer::createBar("newversion_bar.png")).at(barCenter).named("progress_bar").in(progress_);
    root->schedule("reresh container", kProgressInterval, [this] { refreshProgress(); });
}

void NewVersionPanel::listen() {
    auto* events = VEventDispatcher::getInstance();
    events->addEventListener(
        PackageDownload::kFailedEvent, [this](const Json&) { startAfresh(); }, this);
    events->addEventListener(
        PackageDownload::kOpenedEvent, [this](const Json&) { setInstanceData("open_package", 1); }, this);
    events->addEventListener(
        "sys_app_resume",
        [this](const Json&) {
            if (instanceData["open_package"] == 1) {
                startAfresh();
            }
        },
        this);
}

void NewVersionPanel::doUpdate(const std::string& url, bool checkWifi) {
    auto* download = PackageDownload::getInstance();
    if (download->isRunning() || PackageDownload::installDownloaded(url)) {
        return;
    }
    if (checkWifi && !PlatformUtils::isOnWifi()) {
        openPanel<NewVersionNoWifiPanel>();
        return;
    }
    setInstanceData("open_package", 0);
    download->start(url);
    showDownloading();
}

void NewVersionPanel::showDownloading() {
    disableClose();
    if (updateButton_) {
        updateButton_->setVisible(false);
    }
    progress_->setVisible(true);
    refreshProgress();
}

void NewVersionPanel::refreshProgress() {
    const auto* download = PackageDownload::getInstance();
    if (!download->isRunning()) {
        return;
    }
    const auto progress = download->progress();
    // Until the reply tells the size, a resumed download shows as one that has not begun.
    const bool sized = progress.total > 0;
    const auto received = static_cast<double>(sized ? progress.received : 0);
    const auto total = static_cast<double>(sized ? progress.total : 1);
    progress_->child<Label>("progress_text")
        ->setString(format("正在下载更新，请稍候~（%.2fM/%.2fM）", received / kMegabyte, total / kMegabyte));
    if (auto* bar = progress_->child<ProgressTimer>("progress_bar")) {
        bar->setPercentage(static_cast<float>(received * 100 / total));
    }
}

void NewVersionPanel::disableClose() {
    box_->hideCloseButton();
    keyPress = [this](int key) {
        if (key == KEY_BACK) {
            quitOnSecondPress();
        }
        return key == KEY_BACK;
    };
}

void NewVersionPanel::quitOnSecondPress() {
    if (quitArmed_) {
        Stage::getInstance()->end();
        return;
    }
    PlatformUtils::toast("再按一次退出程序");
    quitArmed_ = true;
    box_->scheduleOnce("back_end_schedule", kSecondPressWindow, [this] { quitArmed_ = false; });
}

void NewVersionPanel::startAfresh() {
    openPanel<NewVersionPanel>({{"data", offer()}}, START_REPLACE);
}

}  // namespace qm
