#pragma once

#include <functional>
#include <string>

#include "engine/scene/Put.h"
#include "ui/buttons/VButton.h"
#include "ui/buttons/VaButton.h"

/// Buttons in one expression: `putButton("hw_do", [this] { open(); }).at(1390, 57).in(row)`.
namespace qm {

class VSceneBase;

using OnClick = std::function<void()>;

/// A button of STEM_normal.png, with STEM_pressed.png and STEM_disabled.png where the art has them.
/// It is named after the stem until it is given a name.
Placement<VButton> putButton(const std::string& stem, OnClick onClick);
/// A button whose frames follow no pattern. An empty name is no such face.
Placement<VButton> putButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             OnClick onClick);
/// The standard captioned button, in one of VaButton's skins.
Placement<VaButton> putTextButton(const std::string& caption, const std::string& skin, OnClick onClick);
/// An invisible and silent area to tap, placed by its centre.
Placement<VButtonBase> putHitArea(Size size, OnClick onClick);

/// Buttons named "back" and "close" that finish the screen.
Placement<VButton> putBackButton(VSceneBase* screen, const std::string& stem = "g_back");
Placement<VButton> putCloseButton(VSceneBase* screen, const std::string& stem = "g_close");

/// Makes a plain node answer a click, silently. Returns the node, which may be null.
Node* onTap(Node* node, OnClick onClick, bool swallow = false);
/// Keeps every touch from what lies beneath the node, wherever on the screen it falls.
void swallowTouches(Node* node);

}  // namespace qm
