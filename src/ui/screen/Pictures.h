#pragma once

#include <string>

#include "engine/render/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "ui/images/VImage.h"

/// Pictures in one expression: `putSprite("hw_remind.png").at(1520, middleY() - 390).in(frame)`.
/// A missing frame passes through the whole expression as null, and so does a null parent.
namespace qm {

/// An empty node to group others in.
Placement<Node> putGroup(Size size = {});

Placement<Sprite> putSprite(const std::string& frame);
/// For a frame that the data may name and the art lack.
Placement<Sprite> putSpriteIfAny(const std::string& frame);
/// A loose picture file.
Placement<Sprite> putPicture(const std::string& file);
Placement<NineSlice> putNineSlice(const std::string& frame, float width, float height);
/// A colour over the whole screen. It lets touches through, unlike VPopupLayer.
Placement<ColorLayer> putVeil(Color color);

/// A frame, or else a picture file, centred on the screen and scaled evenly until it covers it.
Placement<Sprite> putBackdrop(const std::string& frameOrFile);
/// Scales a backdrop that a style file placed, evenly and about its anchor, until it covers a screen taller than the
/// picture. One that covers it already is left as it is.
void coverScreen(Node* backdrop);

/// A downloaded picture, stretched to `size` unless that is empty, with a frame to show until it arrives.
Placement<VImage> putRemoteImage(const std::string& url, Size size = {}, const std::string& placeholder = {});
/// The content cut to the shape of a frame; both are centred on the returned node's position.
Placement<Node> putClipped(RefPtr<Node> content, const std::string& stencilFrame, float stencilScale = 1);
/// A pupil's picture, 130 x 130 and cut to the avatar shape, placed by its centre.
Placement<Node> putAvatar(const std::string& url);
/// The frame that goes over it: the one that the pupil wears, or the plain one for an empty URL.
Placement<Node> putAvatarFrame(const std::string& url);

}  // namespace qm
