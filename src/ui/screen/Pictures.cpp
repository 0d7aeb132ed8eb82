/*
 * Creates picture nodes and wraps each in a Placement, so that the caller can position, scale and
 * parent it within the same expression. Whatever must cover the screen is measured against a fixed
 * width and a height that varies.
 */
#include "ui/screen/Pictures.h"

#include <algorithm>

#include "engine/render/ClipStencil.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {

Placement<Node> putGroup(Size size) {
    return put(Node::create(size));
}

Placement<Sprite> putSprite(const std::string& frame) {
    return put(Sprite::createWithFrameName(frame));
}

Placement<Sprite> putSpriteIfAny(const std::string& frame) {
    return put(Sprite::tryFrameName(frame));
}

Placement<Sprite> putPicture(const std::string& file) {
    return put(Sprite::createWithFile(file));
}

Placement<NineSlice> putNineSlice(const std::string& frame, float width, float height) {
    return put(NineSlice::create(frame, {width, height}));
}

Placement<ColorLayer> putVeil(Color color) {
    return put(ColorLayer::create(color));
}

Placement<Sprite> putBackdrop(const std::string& frameOrFile) {
    auto sprite = Sprite::tryFrameName(frameOrFile);
    if (!sprite) sprite = Sprite::createWithFile(frameOrFile);
    if (sprite && !sprite->size().empty()) {
        // The larger ratio covers both directions: a 1920 x 1080 picture on a 1920 x 1440 screen
        // gets max(1, 1.33), so it fills the height and overhangs at the sides. An empty size is
        // kept out, as it would divide by zero.
        sprite->setScale(std::max(kScreenWidth / sprite->width(), screenHeight() / sprite->height()));
    }
    return put(sprite).at(screenCenter());
}

void coverScreen(Node* backdrop) {
    if (!backdrop || backdrop->size().empty()) return;
    const float scale = std::max(kScreenWidth / backdrop->width(), screenHeight() / backdrop->height());
    // Only ever enlarges, judging the present scale by its horizontal part.
    if (scale > backdrop->scaleX()) backdrop->setScale(scale);
}

Placement<VImage> putRemoteImage(const std::string& url, Size size, const std::string& placeholder) {
    auto image = VImage::create(url);
    image->setDefaultImage(placeholder);
    return put(image).sized(size);
}

Placement<Node> putClipped(RefPtr<Node> content, const std::string& stencilFrame, float stencilScale) {
    const RefPtr<Node> clip = ClipStencil::create(putSprite(stencilFrame).scaled(stencilScale).node());
    clip->setCascadeOpacity(true);
    clip->addChild(std::move(content));
    return put(clip);
}

Placement<Node> putAvatar(const std::string& url) {
    return putClipped(putRemoteImage(url, {130, 130}, "anony.png").node(), "g_avatar_clip.png");
}

// The plain frame serves twice: as the sprite itself for an empty URL, and as the default image of
// a remote one. The empty size leaves the downloaded frame unstretched.
Placement<Node> putAvatarFrame(const std::string& url) {
    constexpr const char* kPlainFrame = "g_avatar_frame.png";
    if (url.empty()) return put<Node>(putSprite(kPlainFrame).node());
    return put<Node>(putRemoteImage(url, {}, kPlainFrame).node());
}

}  // namespace qm
