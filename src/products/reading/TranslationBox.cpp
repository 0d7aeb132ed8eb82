/*
 * Fits a padded background, a clipping container and a label to the current text, gliding to each
 * new size while setSize() keeps the three parts together.
 */
#include "products/reading/TranslationBox.h"

#include "ui/containers/VClipToBoundsNode.h"
#include "ui/effects/SizeTo.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/Texts.h"

namespace qm {

namespace {

constexpr float kWidestText = 1000;
constexpr Vec2 kPadding{25, 20};

}  // namespace

TranslationBox::TranslationBox()
    : background_(putNineSlice("g_gray_s9.png", 0, 0).anchored(0, 0).in(this)),
      container_(put(VClipToBoundsNode::create()).named("container").in(this)),
      label_(putLabel("", 42).anchored(anchor::kTopLeft).named("label").in(container_)) {
    setAnchor(anchor::kTop);
    setVisible(false);
    setSize({200, 80});
}

void TranslationBox::showText(const std::string& text) {
    setVisible(!text.empty());
    if (text.empty()) return;

    // Lifts the width limit that a longer text may have left, so that the width measured below is
    // that of the unwrapped text.
    label_->setDimensions(0);
    label_->setString(text);
    if (label_->width() > kWidestText) label_->setDimensions(kWidestText);
    stopAllActions();
    // A label of 300 by 50 gives a box of 350 by 90.
    runAction(SizeTo::create(0.3f, {label_->width() + 2 * kPadding.x, label_->height() + 2 * kPadding.y}));
}

void TranslationBox::setSize(Size size) {
    Node::setSize(size);
    if (background_) background_->setSize(size);
    container_->setSize(size);
    // Measured from the top, so the text keeps its distance from the upper edge while the height
    // changes.
    label_->setPosition(kPadding.x, size.height - kPadding.y);
}

}  // namespace qm
