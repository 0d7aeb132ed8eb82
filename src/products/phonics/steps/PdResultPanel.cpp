/*
 * Shows a medal, a turning light and a button over a dimmed background, and finishes the scene
 * beneath when the button is pressed. The pieces share one container, and delays counted from the
 * same moment set the order in which they appear: first the medal, then the light and the button.
 * Fireworks repeat behind the medal on a timer of the container.
 */
#include "products/phonics/steps/PdResultPanel.h"

#include "engine/core/Random.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AZoom.h"
#include "ui/effects/RotateLight.h"

namespace qm {
namespace {

// The twinkles are children of the medal, so their positions are in its space and they grow with
// it from scale 0.
Node* addMedal(Node* parent) {
    constexpr std::pair<int, Vec2> kTwinkles[]{
        {1, {309, 185}}, {2, {184, 94}}, {3, {260, 272}}, {1, {109, 292}}, {2, {85, 206}}};
    auto* medal = putSprite("pd_res_medal.png").at(kMiddleX, 670).z(2).scaled(0).named("medal").in(parent);
    for (const auto& [set, position] : kTwinkles)
        put(AStarFlash::create(set, Random::real(1, 3))).at(position).in(medal);
    return medal;
}

}  // namespace

void PdResultPanel::willEnter() {
    setBackground(kDimmed);
    auto* container = putGroup({kScreenWidth, 1000}).anchored(anchor::kCenter).at(screenCenter()).in(root);
    auto* light = put(RotateLight::create("ep_success_rotate1.png", 8)).at(kMiddleX, 610).in(container);
    Node* medal = addMedal(container);
    auto* button = putTextButton("继续学习", "bmf", [this] { parentScene->finish(); })
                       .at(kMiddleX, 200)
                       .scaled(0)
                       .named("continue")
                       .in(container);
    AudioManager::getInstance()->playEffect("ep_success.mp3");

    container->schedule("step_explode", {.interval = 3.5f, .delay = 0.1f},
                        [container] { putFirework(600).at(kMiddleX, 630).z(1).in(container); });
    constexpr float kMedalSeconds = 0.3f;
    if (medal) medal->runAction(ease(Ease::BounceOut, scaleTo(kMedalSeconds, 1)));
    if (light) {
        light->setOpacityAll(0);
        light->runAction(after(kMedalSeconds, [light] {
            light->fadeTo(1.2f, 255);
            light->startRotate(30);
        }));
    }
    // Waits out the medal's 0.3 s, grows until 0.8 s and begins to throb at 1.2 s; its starting
    // scale of 0 hides it during the first wait.
    button->runAction(sequence(delay(kMedalSeconds), ease(Ease::BounceOut, scaleTo(0.5f, 1)), delay(0.4f),
                               AZoom::create(1.03f, 0.9f)));
}

}  // namespace qm
