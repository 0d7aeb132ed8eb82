#include "ui/images/VImage.h"

#include "data/files/FileServer.h"
#include "engine/render/Image.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "framework/PictureLoader.h"

namespace qm {
namespace {

constexpr int kPlaceholderZ = 4;
constexpr int kLoadingZ = 5;
constexpr int kPictureZ = 6;

constexpr char kCheckKey[] = "check_render";
constexpr float kCheckInterval = 0.08f;
// A deferred picture is drawn from this fraction of the screen away, so that it is there when it scrolls in.
constexpr float kNearScreen = 0.2f;

}  // namespace

RefPtr<VImage> VImage::create(const std::string& url, int flags) {
    return makeRef<VImage>(url, flags);
}

VImage::VImage(std::string url, int flags) : url_(std::move(url)), flags_(flags) {
    setAnchor(anchor::kCenter);
    setCascadeOpacity(true);
}

VImage::~VImage() {
    if (auto* files = FileServer::existingInstance()) files->removeCallback(this);
    if (auto* pictures = PictureLoader::existingInstance()) pictures->cancel(this);
}

void VImage::setLoading(RefPtr<Node> node, Vec2 position) {
    dropLoading();
    loading_ = put(node).z(kLoadingZ).in(this);
    loadingPosition_ = position;
}

void VImage::dropLoading() {
    if (loading_) loading_->removeFromParent();
    loading_.reset();
}

void VImage::onEnter() {
    Node::onEnter();
    if (!(flags_ & kDeferOffScreen) || url_.empty() || inDisplayRect()) return renderImage();

    FileServer::getInstance()->download(url_, nullptr, this);
    schedule(kCheckKey, kCheckInterval, [this] {
        if (!inDisplayRect()) return;
        unschedule(kCheckKey);
        renderImage();
    });
}

bool VImage::inDisplayRect() const {
    const Size screen = windowSize();
    const Size margin = screen * kNearScreen;
    return Rect{{-margin.width, -margin.height}, screen * (1 + 2 * kNearScreen)}.intersects(worldBounds());
}

void VImage::renderImage() {
    auto* files = FileServer::getInstance();
    if (url_.empty() || files->isFetchingMissing(url_) || files->getFile(url_).empty()) showPlaceholder();
    loadImage();
}

void VImage::showPlaceholder() {
    if (!defaultImage_.empty()) {
        if (placeholder_) placeholder_->removeFromParent();
        placeholder_ = Sprite::tryFrameName(defaultImage_);
        if (!placeholder_) placeholder_ = Sprite::createWithFile(defaultImage_);
        if (placeholder_) addFitted(placeholder_, kPlaceholderZ);
    }
    if (loading_) loading_->setPosition(loadingPosition_ == Vec2{} ? center() : loadingPosition_);
}

void VImage::loadImage() {
    if (url_.empty()) return dropLoading();
    FileServer::getInstance()->download(
        url_, [this](bool ok, const std::string& path) { showDownloaded(ok ? path : std::string()); }, this);
}

// The path that the download cache answered with, so that a waiter of many looks at the disk no more than the cache
// did; after a failed download, the file that the cache kept, if any. A still picture is decoded off the main thread
// at the size it is shown at, and an animation is made ready to play there too.
void VImage::showDownloaded(const std::string& downloaded) {
    dropLoading();
    const std::string path = downloaded.empty() ? FileServer::getInstance()->getFile(url_) : downloaded;
    // A file that was cached but is no picture has had no placeholder yet.
    if (path.empty()) return showPlaceholder();
    const Size shown = width() > 0 ? PictureLoader::pixelsShown(*this, size()) : Size();
    PictureLoader::getInstance()->load(
        path, shown,
        [this, path, url = url_](RefPtr<Node> picture) {
            if (picture) return showPicture(picture);
            // Left in the cache, a file that is no picture would be shown at every showing and never fetched again;
            // one refused for its cost would be fetched again at every showing, to no end.
            if (Image::isWorthFetchingAgain(path)) FileServer::getInstance()->removeFile(url);
            showPlaceholder();
        },
        this);
}

void VImage::showPicture(RefPtr<Node> picture) {
    const RefPtr<Node> keepAlive = this;
    removeAllChildren();
    placeholder_.reset();
    addFitted(picture, kPictureZ);
    if (const auto callback = loadedCallback) callback();
}

void VImage::addFitted(RefPtr<Node> picture, int z) {
    if (width() <= 0) setSize(picture->size());
    if (picture->size().empty()) return;
    put(picture).scaled(width() / picture->width(), height() / picture->height()).z(z).centeredIn(this);
}

}  // namespace qm
