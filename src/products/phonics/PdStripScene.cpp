/*
 * Lays a row of cards into a sideways scroll view and decides where that view starts. Derived
 * scenes build the row in reloadContent and hand it to showStrip, which replaces the old view as a
 * whole. The scroll position comes from the old view, from the instance data saved on exit, or
 * from the card to learn next.
 */
#include "products/phonics/PdStripScene.h"

#include "services/screen/ScreenKit.h"
#include "ui/style/Magician.h"

namespace qm {
namespace {

void flyIn(Node* card, float offset) {
    const Vec2 place = card->position();
    // The card starts with its left edge 2000 beyond the scroll offset. At offset 0, a card 460
    // wide with its place at x 230 starts at 2230, rushes to the halfway point 1230, and then
    // settles with a slight overshoot.
    card->setX(offset + 2000 + card->width() / 2);
    card->runAction(sequence(ease(Ease::Out, moveTo(0.11f, (card->position() + place) / 2)),
                             ease(Ease::BackOut, moveTo(0.5f, place))));
}

}  // namespace

void PdStripScene::willLoad() {
    addDependSheet("pindu");
    Magician::getInstance("style_pd_stages.json")->loadChildren(root, "bgs");
    coverScreen(root->child("backdrop"));
    setLoading(blockingSpinner());
}

void PdStripScene::willEnter() {
    // The group has to exist before reloadContent, because showStrip does nothing without it. That
    // also makes a refresh that arrives before this point harmless.
    putGroup().named("content").in(root);
    reloadContent(true);
}

void PdStripScene::willExit() {
    const auto* view = scrollView();
    setInstanceData("prev_scrollleft", view ? static_cast<int>(view->getScrollLeft()) : 0);
}

void PdStripScene::pulse(Node* button) {
    button->runAction(forever(sequence(delay(1), repeat(thereAndBack(scaleBy(0.2f, 1.05f)), 2))));
}

void PdStripScene::showStrip(const Strip& strip, bool animate) {
    Node* content = root->child("content");
    if (!content) return;
    // The offset must be read before the children are removed, since it may come from the view
    // that is about to go.
    const float offset = offsetFor(strip);
    content->removeAllChildren();

    auto* view = put(VuiScrollView::create()).sized(kScreenWidth, screenHeight()).named("scroll").in(content);
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setBounceEnabled(true);
    view->setInnerContainerSize({strip.marginLeft + strip.row->width() + strip.marginRight, screenHeight()});
    put(strip.row).anchored(anchor::kLeft).at(strip.marginLeft, middleY()).in(view);
    view->jumpToHorizontal(offset);

    if (!animate) return;
    for (const auto& card : strip.row->getContainer()->children()) flyIn(card, offset);
}

VuiScrollView* PdStripScene::scrollView() const {
    const Node* content = root->child("content");
    return content ? content->child<VuiScrollView>("scroll") : nullptr;
}

float PdStripScene::offsetFor(const Strip& strip) const {
    // A refresh must not move the strip under the pupil's finger.
    const auto* view = scrollView();
    const bool firstLook = !view && !isReturning() && !instanceData.has("prev_scrollleft");
    // A card nearer to the start than the middle of the screen gives a negative value, which is
    // raised to 0.
    if (strip.currentX && (firstLook || strip.followCurrent)) return std::max(*strip.currentX - kMiddleX, 0.f);
    return view ? view->getScrollLeft() : instanceData["prev_scrollleft"].asFloat();
}

}  // namespace qm
