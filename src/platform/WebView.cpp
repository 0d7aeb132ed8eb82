/*
 * Ties a host web view to the node's time on the stage: entering opens it, an update moves it when
 * the node's bounds have changed, and leaving closes it. The view id links these steps, and -1
 * means that no view is open.
 */
#include "platform/WebView.h"

#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "platform/host/HostMethods.h"

namespace qm {

WebView::WebView(std::string url, Size size) : url_(std::move(url)) {
    setSize(size);
    setAnchor(anchor::kCenter);
}

void WebView::onEnter() {
    Node::onEnter();
    viewId_ = callHost(host::webview::kOpenView, {url_}, -1).asInt();
    if (viewId_ >= 0) return scheduleUpdate();

    // Clears the label left by an earlier entry, so that entering again does not stack a second
    // one.
    removeAllChildren();
    put(Label::create("这台设备无法显示网页", "Arial", 42)).centeredIn(this);
}

void WebView::onExit() {
    if (viewId_ >= 0) callHost(host::webview::kCloseView, {std::exchange(viewId_, -1)});
    // Forgets the last place, so that a view opened on the next entry is placed even if the node
    // has not moved.
    placedAt_ = {};
    Node::onExit();
}

void WebView::update(float /*seconds*/) {
    const Rect place = worldBounds();
    if (viewId_ < 0 || std::exchange(placedAt_, place) == place) return;

    const auto* stage = Stage::getInstance();
    const float scale = stage->pixelsPerUnit();
    const Vec2 topLeft = stage->viewport().origin() + Vec2{place.x, place.top()} * scale;
    const auto whole = [](float pixels) { return static_cast<int>(std::lround(pixels)); };
    // The stage measures y from the bottom and the host from the top: in a frame 1080 pixels high,
    // a top edge at 900 becomes 180.
    callHost(host::webview::kPlaceView, {viewId_, whole(topLeft.x), whole(stage->frameSize().height - topLeft.y),
                                         whole(place.width * scale), whole(place.height * scale)});
}

}  // namespace qm
