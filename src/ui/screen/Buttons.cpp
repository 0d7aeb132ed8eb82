/*
 * Builds buttons as placements that the caller finishes with a position and a parent. The
 * functions that make a button all end in putClickable(), which attaches the click callback.
 * onTap() and swallowTouches() instead work on a node that exists already.
 */
#include "ui/screen/Buttons.h"

#include "engine/render/SpriteFrameCache.h"
#include "framework/NodeEventDispatcher.h"
#include "framework/VSceneBase.h"

namespace qm {
namespace {

// A null button gets no callback and goes to put() as it is.
template <class Button>
Placement<Button> putClickable(RefPtr<Button> button, OnClick onClick) {
    if (button) button->clickCallback = std::move(onClick);
    return put(std::move(button));
}

std::string frameIfAny(const std::string& frame) {
    return SpriteFrameCache::getInstance()->findFrame(frame) ? frame : std::string();
}

}  // namespace

Placement<VButton> putButton(const std::string& stem, OnClick onClick) {
    return putButton(stem + "_normal.png", frameIfAny(stem + "_pressed.png"), frameIfAny(stem + "_disabled.png"),
                     std::move(onClick))
        .named(stem);
}

Placement<VButton> putButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             OnClick onClick) {
    return putClickable(VButton::create(normal, pressed, disabled), std::move(onClick));
}

Placement<VaButton> putTextButton(const std::string& caption, const std::string& skin, OnClick onClick) {
    return putClickable(VaButton::create(caption, skin), std::move(onClick));
}

Placement<VButtonBase> putHitArea(Size size, OnClick onClick) {
    return putClickable(VButtonBase::create(size), std::move(onClick));
}

Placement<VButton> putBackButton(VSceneBase* screen, const std::string& stem) {
    return putButton(stem, [screen] { screen->finish(); }).named("back");
}

Placement<VButton> putCloseButton(VSceneBase* screen, const std::string& stem) {
    // The last name given wins: first the stem, then "back", then "close".
    return putBackButton(screen, stem).named("close");
}

Node* onTap(Node* node, OnClick onClick, bool swallow) {
    const auto clicked = [onClick = std::move(onClick)](NodeEvent*) { onClick(); };
    NodeEventDispatcher::getInstance()->bind(NodeEvent::EVENT_TYPE_CLICK, clicked, node, swallow);
    return node;
}

void swallowTouches(Node* node) {
    // onBegan accepts every touch without asking where it fell, so the node's size does not
    // matter.
    node->addTouchListener(true)->onBegan = [](Touch&) { return true; };
}

}  // namespace qm
