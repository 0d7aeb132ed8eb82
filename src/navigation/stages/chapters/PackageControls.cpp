/*
 * Keeps a pack's button, ring and size label in step with its download record. The constructor
 * draws the first state and then listens for the category's reset event; both paths lead to
 * resetDownload, which replaces the button and starts or stops the timers. While a download runs,
 * a timer rereads the record from the player and updates just the ring and label. Later calls find
 * the nodes by name.
 */
#include "navigation/stages/chapters/PackageControls.h"

#include "services/screen/ScreenKit.h"

namespace qm {

// Drops the incomplete kilobyte first: 1573000 bytes hold 1536 whole kilobytes, which gives
// exactly 1.5.
double megabytesOf(std::int64_t bytes) {
    const std::int64_t kilobytes = bytes / 1024;
    return static_cast<double>(kilobytes) / 1024;
}

RefPtr<PackageControls> PackageControls::create(int categoryId, Look look) {
    if (!Settings::getInstance()->get("enable_package").isTrue()) return nullptr;
    return makeRef<PackageControls>(categoryId, std::move(look));
}

PackageControls::PackageControls(int categoryId, Look look) : categoryId_(categoryId), look_(std::move(look)) {
    resetDownload(Player::me()->getDownloadInfo(categoryId));
    VEventDispatcher::getInstance()->addEventListener(
        format("reset_download_status-%d", categoryId), [this](const Json& record) { resetDownload(record); }, this);
}

PackageControls::~PackageControls() {
    // The listener captures `this`, so it must be gone before the object is.
    if (auto* events = VEventDispatcher::existingInstance()) events->removeEventListener(this);
}

void PackageControls::resetDownload(const Json& record) {
    const int status = record["status"].asInt();
    unschedule("loading_progress");
    removeChildByName("btn");
    // A failure leaves ring and label where the download stopped.
    if (status >= PACKAGE_NONE && status < PACKAGE_FAILED) resetRingAndLabel(status, record);
    addStateButton(status);

    // Each reset stops this timer at its top, so at most one poll is scheduled, and none in
    // another state.
    if (status == PACKAGE_DOWNLOADING)
        schedule("loading_progress", 1, [this] { showProgress(Player::me()->getDownloadInfo(categoryId_)); });
    if (status == PACKAGE_FINISHED) {
        sparkleIfJustFinished();
    } else {
        unschedule("enhance");
    }
}

void PackageControls::resetRingAndLabel(int status, const Json& record) {
    for (const char* part : {"progress_bg", "progress_label", "timer"}) removeChildByName(part);
    if (status == PACKAGE_NONE || status == PACKAGE_FINISHED) return;
    put(ProgressTimer::createRadial(look_.frames + "circle.png")).at(look_.button).named("timer").z(1).in(this);
    if (status == PACKAGE_REQUESTING) return;

    const float scale = look_.labelScale;
    auto* plate = putSprite("cad_bg.png").at(look_.label).scaled(scale).named("progress_bg").z(1).in(this);
    auto* label = putLabel("", 34).at(look_.label).scaled(scale).named("progress_label").z(1).in(this);
    showProgress(record);
    // Needs the text that showProgress has just set: a label 170 wide on a plate 100 wide gives 2,
    // times the label's own scale.
    if (plate) plate->setScaleX((label->width() + 30) / plate->width() * scale);
}

void PackageControls::showProgress(const Json& record) {
    const std::int64_t done = record["downloaded_size"].asInt64();
    const std::int64_t total = record["orign"]["total_size"].asInt64();
    if (auto* label = child<Label>("progress_label"))
        label->setString(format("%.2f/%.2fM", megabytesOf(done), megabytesOf(total)));
    if (auto* ring = child<ProgressTimer>("timer"))
        ring->setPercentage(total > 0 ? static_cast<float>(done) * 100 / static_cast<float>(total) : 0);
}

void PackageControls::addStateButton(int status) {
    const auto add = [this](const char* face, OnClick onClick) {
        putButton(look_.frames + face, std::move(onClick)).at(look_.button).named("btn").in(this);
    };
    // Refers to the member callback and not to a copy, because the constructor adds a button
    // before the owner can set any callback. Pass members only, since the lambda outlives this
    // call.
    const auto running = [](const std::function<void()>& callback) {
        return [&callback] {
            if (callback) callback();
        };
    };
    switch (status) {
        case PACKAGE_NONE: return add("start", running(startCallback));
        case PACKAGE_REQUESTING:
        case PACKAGE_DOWNLOADING: return add("pause", [this] { Player::me()->pauseDownload(categoryId_); });
        case PACKAGE_PAUSED:
        case PACKAGE_FAILED: return add("resume", running(resumeCallback));
        case PACKAGE_FINISHED: return add("info", running(detailCallback));
        default: return;
    }
}

// Removing the event makes this a one-time effect: the burst repeats while these controls exist
// and the pack stays finished, but controls built later find no event.
void PackageControls::sparkleIfJustFinished() {
    const std::string event = format("package-finished-%d", categoryId_);
    if (Player::me()->getEvent(event).isNull()) return;
    Player::me()->removeEvent(event);
    schedule("enhance", 2, [this] {
        if (auto* burst = putBurst("e_enhance_explode.plist", {.life = 0.6f}).at(look_.button).scaled(0.1f).in(this)) {
            burst->setStartSize(150);
            burst->setStartSizeVariance(100);
        }
    });
}

}  // namespace qm
