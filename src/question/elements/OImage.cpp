/*
 * Shows a placeholder, fetches a picture and fits it into a frame. Construction settles the
 * declared size and lays out the placeholder; entering the stage starts the download, which leads
 * to decoding and then to showPicture() or showRetryMark(). state_ follows these steps and decides
 * what a tap does. compose() runs again once the picture is there, and the elements around it are
 * told only if the size changed.
 */
#include "question/elements/OImage.h"

#include "data/files/FileServer.h"
#include "engine/actions/Actions.h"
#include "engine/render/Image.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "framework/NodeEventDispatcher.h"
#include "framework/PictureLoader.h"
#include "framework/VDirector.h"
#include "question/Parser.h"
#include "question/text/TextTools.h"
#include "ui/overlays/ImagePreviewPanel.h"

namespace qm::object {

namespace {

constexpr float kImageScale = 1.5f;
constexpr float kFrameRoom = 20;
// Room for the loading and retry marks while nothing tells the picture's size.
constexpr Size kUnknownSize{160, 160};
constexpr int kPreviewZ = 200000000;

bool asksToFloat(const Json& value) {
    return strpos(value["style"].view(), "float", true) >= 0 || value["position"] == "left" ||
           value["position"] == "right" || value["display"] == "figure";
}

// A picture of 200 by 100 needs a frame of 320 by 170: one and a half times its size, plus 20 each
// way.
Size framed(Size picture) {
    return {picture.width * kImageScale + kFrameRoom, picture.height * kImageScale + kFrameRoom};
}

}  // namespace

RefPtr<OImage> OImage::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    if (!value["src"].isString()) return nullptr;
    return makeRef<OImage>(value, parser, flags);
}

OImage::OImage(const Json& value, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "image"), url_(value["src"].asString()), floating_(asksToFloat(value)) {
    if (const Size pixels{value["width"].asInt(), value["height"].asInt()}; !pixels.empty()) {
        declaredSize_ = withinMaxWidth(framed(pixels / Stage::getInstance()->contentScale()));
    }
    put(NineSlice::create("q_image_bg.png")).named("bg").hidden().in(this);
    put(Sprite::createWithFrameName("q_image_preload_bg.png")).named("preload_bg").in(this);
    OImage::compose();
    NodeEventDispatcher::getInstance()->bind(
        NodeEvent::EVENT_TYPE_CLICK, [this](NodeEvent*) { onClick(); }, this);
}

// Scales both sides alike. At a maximum width of 240, a frame of 320 by 170 becomes 240 by 127.5.
Size OImage::withinMaxWidth(Size size) const {
    return size.width > parser()->maxWidth() ? size * (parser()->maxWidth() / size.width) : size;
}

void OImage::compose() {
    Size size = declaredSize_;
    // A declared size wins over the picture's own, so the layout stays put when the picture
    // arrives.
    if (size.empty()) size = picture_ ? withinMaxWidth(framed(picture_->size())) : kUnknownSize;
    setExtent(size, size.height / 2);

    for (const auto& part : children()) part->setPosition(center());
    for (Node* backing : {child("bg"), child("preload_bg")}) {
        if (backing) backing->setSize(size);
    }
    if (!picture_) return;
    // The frame's margin does not shrink with the frame, hence a fit of its own: 200 by 100 in 240
    // by 127.5 gives min(1.1, 1.075) = 1.075. The clamp turns the negative fit of a frame smaller
    // than the margin into 0.
    const float fitting =
        std::min((size.width - kFrameRoom) / picture_->width(), (size.height - kFrameRoom) / picture_->height());
    picture_->setScale(std::clamp(fitting, 0.f, kImageScale));
}

void OImage::onEnter() {
    OObject::onEnter();
    // The node can enter the stage more than once; a running, finished or failed load is not
    // started again here.
    if (state_ == State::NotStarted) loadImage();
}

void OImage::loadImage() {
    removeChildByName("preload_circle");
    removeChildByName("preload_reload");
    put(Sprite::createWithFrameName("g_white_loading.png"))
        .named("preload_circle")
        .with([this](Node& mark) {
            mark.setScale(std::min({1.f, height() / (2 * mark.height()), width() / (2 * mark.width())}));
        })
        .running(forever(rotateBy(1.5f, 360)))
        .centeredIn(this);

    // Set before the request, since an answer given during the call would otherwise be
    // overwritten.
    state_ = State::Loading;
    // The reference in the callback keeps the element alive until the answer, even if its section
    // has let go of it.
    const auto done = [self = RefPtr<OImage>(this)](bool ok, const std::string& path) { self->onDownloaded(ok, path); };
    FileServer::getInstance()->download(url_, done, this);
}

// Decoded off the main thread, at the size it is shown at when the question gives it.
void OImage::onDownloaded(bool ok, const std::string& path) {
    if (!ok) {
        removeChildByName("preload_circle");
        return showRetryMark();
    }
    const Size inFrame{declaredSize_.width - kFrameRoom, declaredSize_.height - kFrameRoom};
    const Size shown = declaredSize_.empty() ? Size() : PictureLoader::pixelsShown(*this, inFrame);
    const auto decoded = [self = RefPtr<OImage>(this), path](RefPtr<Node> picture) {
        self->removeChildByName("preload_circle");
        if (picture) return self->showPicture(picture);
        // Left in the cache, a file that is no picture would be the answer to every retry; one refused for its cost
        // is the same picture at every fetch.
        if (Image::isWorthFetchingAgain(path)) FileServer::getInstance()->removeFile(self->url_);
        self->showRetryMark();
    };
    PictureLoader::getInstance()->load(path, shown, decoded, this);
}

void OImage::showPicture(RefPtr<Node> picture) {
    state_ = State::Loaded;
    removeChildByName("preload_bg");
    if (Node* frame = child("bg")) frame->setVisible(true);
    picture_ = put(picture).named("picture").in(this);

    const Size before = size();
    // The new child needs this for its position and scale even when the size stays the same.
    compose();
    // A cached picture arrives while the lines around it are still entering the stage, too early to rebuild them.
    if (size() != before) scheduleOnce("resize", 0, [this] { onResize(); });
}

// A mark 120 wide on an element 100 wide is scaled to 90 / 120 = 0.75; one that is no wider keeps
// its size.
void OImage::showRetryMark() {
    state_ = State::Failed;
    put(Sprite::createWithFrameName("q_image_reload.png"))
        .named("preload_reload")
        .with([this](Node& mark) { mark.setScale(mark.width() > width() ? (width() - 10) / mark.width() : 1); })
        .centeredIn(this);
}

void OImage::onClick() {
    // loadImage() removes the retry mark and leaves the Failed state, so a second tap does not
    // start another download.
    if (state_ == State::Failed) return loadImage();
    const VScene* scene = VDirector::getInstance()->getCurrentScene();
    if (state_ == State::Loaded && scene) put(ImagePreviewPanel::create(url_)).z(kPreviewZ).in(scene->root);
}

}  // namespace qm::object
