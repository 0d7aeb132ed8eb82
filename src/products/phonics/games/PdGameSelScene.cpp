#include "products/phonics/games/PdGameSelScene.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/ACloud.h"

namespace qm {
namespace {

// Heights count from the middle of the screen.
constexpr Vec2 kFewPlaces[]{{560, -180}, {960, -320}, {1360, -180}};
constexpr Vec2 kManyPlaces[]{{350, -210}, {640, -285}, {960, -320}, {1275, -285}, {1575, -210}};
constexpr float kWidestWord = 230;
constexpr int kShakeTag = 1;
// Where the sky starts, behind the hills.
constexpr float kSkyBottom = 150;

Vec2 roleCenter() {
    return {kMiddleX, middleY() + 150};
}

ActionPtr growIn() {
    return ease(Ease::BackOut, scaleTo(0.2f, 1));
}

}  // namespace

void PdGameSelScene::willEnter() {
    openStage("pd_game_mario");
    addScenery();
    addStepCounter();
    addContainer();
    addCloseButton();
    preloadEffects({"pd_success.mp3", "pd_excellent.mp3", "pd_goodjob.mp3", "pd_perfect.mp3", "pd_error.mp3"});
    runScript();
}

void PdGameSelScene::addScenery() {
    // Taller on a screen taller than 4:3, so that the sky reaches the top edge.
    putSprite("gsb_bg_top.png")
        .anchored(anchor::kBottom)
        .at(kMiddleX, kSkyBottom)
        .with([](Sprite& sky) { sky.setScale(90, scaleUpToTop(sky.height(), kSkyBottom, 2)); })
        .in(root);
    putSprite("pd_sel_bg.png").anchored(anchor::kBottom).at(kMiddleX, 0).in(root);
    put(ACloud::create("g_cloud_1.png", 7)).at(1420, screenHeight() - 300).in(root);
    put(ACloud::create("g_cloud_2.png", 13)).at(100, screenHeight() - 300).in(root);
    put(ACloud::create("g_cloud_3.png", 33)).at(-700, screenHeight() - 200).in(root);
}

void PdGameSelScene::renderSection(const std::vector<Option>& options) {
    putDownloaded(section()["role"].asString()).at(roleCenter()).scaled(0).running(growIn()).in(container());
    const Vec2* places = options.size() <= std::size(kFewPlaces) ? kFewPlaces : kManyPlaces;
    for (std::size_t i = 0; i < options.size(); ++i) addCard(options[i], places[i] + Vec2{0, middleY()});
}

void PdGameSelScene::addCard(const Option& option, Vec2 position) {
    auto* card = putGroup({300, 300})
                     .anchored(anchor::kCenter)
                     .at(position)
                     .scaled(0)
                     .running(sequence(growIn(), forever(sequence(scaleTo(0.6f, 1.1f), scaleTo(0.6f, 1)))))
                     .in(container());
    putSprite("pd_sel_card.png").centeredIn(card);
    auto* label = putBitmapText("pd_gfont", option.word).centeredIn(card);
    if (label->width() > kWidestWord) label->setScale(kWidestWord / label->width());

    // The touch is never claimed: a card is picked as the finger comes down.
    auto* listener = card->addTouchListener();
    listener->onBegan = [this, card, listener, position, right = option.right](Touch& touch) {
        if (!card->containsWorldPoint(touch.location)) return false;
        if (right) {
            listener->enabled = false;
            finishSectionItem(card);
        } else {
            shakeOff(card, position);
            rejectWord();
        }
        return false;
    };
}

// A wrong card shakes its head and is back in its place within 0.2 s, for a pupil who does not hear the sound.
void PdGameSelScene::shakeOff(Node* card, Vec2 place) {
    constexpr float kSway = 18;
    card->stopActionByTag(kShakeTag);
    card->setPosition(place);
    card->runAction(sequence(moveTo(0.05f, place + Vec2{-kSway, 0}), moveTo(0.05f, place + Vec2{kSway, 0}),
                             moveTo(0.05f, place + Vec2{-kSway / 2, 0}), moveTo(0.05f, place)),
                    kShakeTag);
}

void PdGameSelScene::finishSectionItem(Node* card) {
    // Each picked card lands on top of the one before.
    card->setZOrder(container()->children().back()->zOrder() + 1);
    card->runAction(moveTo(0.2f, roleCenter() - Vec2{0, 150}));
    AudioManager::getInstance()->playEffect("pd_success.mp3");
    root->runAction(after(0.15f, [this] { putPickBurst().at(roleCenter() - Vec2{0, 30}).in(root); }));
    if (countRightWord()) finishSection();
}

}  // namespace qm
