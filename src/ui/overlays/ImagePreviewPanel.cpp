/*
 * Shows a remote picture in a frame over a dark veil and removes itself at a tap, the close button
 * or the back key. The constructor puts up all the parts, but the picture's size is unknown until
 * it loads, so loadedCallback calls fitToScreen() to scale it and size the frame. The key listener
 * is registered only between onEnter() and onExit().
 */
#include "ui/overlays/ImagePreviewPanel.h"

#include <algorithm>

#include "framework/VDirector.h"
#include "ui/screen/Buttons.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {
namespace {

constexpr float kFrameMargin = 20;
constexpr float kMaxZoom = 4;

void fitToScreen(Node* picture, Node* frame) {
    if (picture->size().empty()) return;
    // The tightest limit wins. A 200 by 100 picture held at kMaxZoom shows at 800 by 400 in a
    // frame of 820 by 420, with 10 to spare on each side.
    const float scale = std::min({(kScreenWidth - kFrameMargin) / picture->width(),
                                  (screenHeight() - kFrameMargin) / picture->height(), kMaxZoom});
    picture->setScale(scale);
    if (frame) frame->setSize({picture->width() * scale + kFrameMargin, picture->height() * scale + kFrameMargin});
}

}  // namespace

RefPtr<ImagePreviewPanel> ImagePreviewPanel::create(const std::string& url) {
    return makeRef<ImagePreviewPanel>(url);
}

ImagePreviewPanel::ImagePreviewPanel(const std::string& url) {
    setName("image_preview");
    putVeil(kBlack.withAlpha(175)).in(this);
    addPicture(url);
    addCloseButton();
    closeOnAnyTap();
}

void ImagePreviewPanel::addPicture(const std::string& url) {
    auto* frame = put(NineSlice::create("q_image_bg.png")).at(screenCenter()).in(this);
    auto* picture = putRemoteImage(url).at(screenCenter()).z(1).named("picture").in(this);
    picture->loadedCallback = [picture, frame] { fitToScreen(picture, frame); };
}

// Above the picture, which may fill the screen.
void ImagePreviewPanel::addCloseButton() {
    putButton("g_gray_close", [this] { removeFromParent(); })
        .at(1830, screenHeight() - 80)
        .z(2)
        .named("close")
        .in(this);
}

void ImagePreviewPanel::closeOnAnyTap() {
    auto* listener = addTouchListener(true);
    listener->onBegan = [](Touch&) { return true; };
    listener->onEnded = [this](Touch&) { removeFromParent(); };
}

void ImagePreviewPanel::onEnter() {
    Layer::onEnter();
    const auto closeOnBack = [this](int key) {
        if (key == KEY_BACK) removeFromParent();
        return key == KEY_BACK;
    };
    // Registered under this pointer, by which onExit() takes it off again.
    VDirector::getInstance()->addKeyPressListener(closeOnBack, this);
}

void ImagePreviewPanel::onExit() {
    // May be null, and then there is no listener to take off.
    if (auto* director = VDirector::existingInstance()) director->removeKeyPressListener(this);
    Layer::onExit();
}

}  // namespace qm
