/*
 * Keeps a player of the host in step with a node of the scene. The constructor obtains a player
 * and registers the view under its id; later requests carry that id, and events return through
 * VideoBridge to `onPlayEvent`. Each draw sends the node's place in frame pixels if it has
 * changed.
 */
#include "platform/video/VVideoView.h"

#include "engine/render/HostSurfaces.h"
#include "engine/scene/Stage.h"
#include "platform/System.h"
#include "platform/video/VideoBridge.h"

namespace qm {
namespace {

// The result's y is the top edge, counted from the top of the frame.
Rect toFramePixels(const Rect& world) {
    const Stage& stage = *Stage::getInstance();
    const Vec2 fromCenter = (Vec2{world.x, world.top()} - stage.windowSize().center()) * stage.pixelsPerUnit();
    const Vec2 center = stage.frameSize().center();
    // Scene y grows upwards and frame y downwards, hence the minus. With the frame's centre at y
    // 540 and 2 pixels per unit, an edge 100 units above the middle lands at 540 - 200 = 340.
    return {Vec2{center.x + fromCenter.x, center.y - fromCenter.y}, world.size() * stage.pixelsPerUnit()};
}

}  // namespace

// `url_` must stay declared before `viewId_`, whose initialiser already sends it.
VVideoView::VVideoView(std::string url)
    : url_(std::move(url)), viewId_(VideoBridge::callAction(0, VideoAction::Create, {}, url_)) {
    setAnchor(anchor::kCenter);
    VideoBridge::getInstance()->add(viewId_, this);
}

VVideoView::~VVideoView() {
    if (auto* bridge = VideoBridge::existingInstance()) {
        bridge->remove(viewId_, this);
    }
    // Comes after the removal: a failed action is reported through the bridge, which must no
    // longer find this half-destroyed view.
    act(VideoAction::Destroy);
}

void VVideoView::onPlayEvent(VideoEvent event) {
    // The listener may replace itself or drop the view.
    const RefPtr<VVideoView> self = this;
    // Calls a copy, so that a listener which replaces itself does not destroy the function that is
    // running.
    if (const Listener listener = listener_) {
        listener(event);
    }
}

bool VVideoView::canSetSpeed() {
    return VideoBridge::callAction(0, VideoAction::CanSetSpeed) > 0;
}

std::string VVideoView::getLastErrorMessage() const {
    return getLastError() == 0 ? "" : "视频播放异常，请稍后重试";
}

float VVideoView::getVolumn() {
    return static_cast<float>(System::getVolumn());
}

void VVideoView::setVolumn(float volume) {
    System::setVolumn(static_cast<int>(volume));
}

void VVideoView::setVideoRect(int x, int y, int width, int height) {
    VideoBridge::callAction(viewId_, VideoAction::SetRect, {x, y, width, height});
}

void VVideoView::setVisible(bool visible) {
    Node::setVisible(visible);
    act(VideoAction::SetVisible, visible ? 1 : 0);
}

void VVideoView::draw(Renderer& renderer, const Transform& toWorld) {
    HostSurfaces::getInstance()->draw(viewId_, *this, renderer, toWorld);

    const Rect rect = toFramePixels(toWorld.apply(Rect{{}, size()}));
    // `placedAt_` is empty at first, so the first draw sends the place whatever it is.
    if (rect != placedAt_) {
        placedAt_ = rect;
        setVideoRect(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                     static_cast<int>(rect.height));
    }
}

int VVideoView::act(VideoAction action, int argument) const {
    return VideoBridge::callAction(viewId_, action, {argument});
}

}  // namespace qm
