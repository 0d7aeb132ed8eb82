/*
 * Runs a game in which the right word becomes the brick that fills the next gap in a road, and a
 * character jumps across it. The stage's tiles become a road, from which the map, the falling
 * bricks and the character are made. Pressing a right word moves pavedUpTo_ forward at once, flies
 * the brick into the gap, and only then gives the character its new target. The character's own
 * frame timer moves it on and scrolls the map after it.
 */
#include "products/phonics/games/PdGameGoScene.h"

#include <algorithm>

#include "products/phonics/games/JumpingRole.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ACloud.h"

namespace qm {
namespace {

constexpr float kWidestWord = 240;
// Where the sky starts on the screen, behind the hills.
constexpr float kSkyBottom = 50;

Placement<VButton> putWordBrick(const std::string& word) {
    const auto face = putSprite("pd_go_brick.png").node();
    // Words are drawn at 0.6 of their size unless that is wider than 240: a label 300 wide keeps
    // 0.6, one 600 wide shrinks to 0.4. The lower bound of 1 avoids a division by zero for an
    // empty label.
    if (auto* label = putBitmapText("pd_gfont", word).at(180, 126).in(face))
        label->setScale(std::min(0.6f, kWidestWord / std::max(label->width(), 1.f)));
    // The picture's margin reaches over the neighbours, so the button is narrower.
    return put(VButton::create(face)).sized(BrickRoad::kSpacing, 220);
}

Placement<Sprite> putFlag() {
    SpriteFrames frames = frameRun("pd_flag_%d.png", 1, 4);
    // The sprite already shows picture 1, so the loop runs 2, 3, 4, 1. An empty list cannot be
    // rotated, as there is no element after its beginning.
    if (!frames.empty()) std::ranges::rotate(frames, frames.begin() + 1);
    return putSprite("pd_flag_1.png").named("flag").running(forever(animate(frames, 0.15f)));
}

}  // namespace

void PdGameGoScene::willEnter() {
    openStage("pd_game_mario");
    trackStepIn("pd_gamego");
    addMap();
    addStepCounter();
    addContainer();
    addCloseButton();
    preloadEffects(
        {"pd_success.mp3", "pd_excellent.mp3", "pd_goodjob.mp3", "pd_perfect.mp3", "pd_error.mp3", "pd_jump.mp3"});
    runScript();
}

void PdGameGoScene::willExit() {
    PdGameScene::willExit();
    trackProgressOut("pd_gamego_out");
}

void PdGameGoScene::addMap() {
    // The road comes first, because the map's width and all that is put on it depend on it.
    road_ = BrickRoad(stage()["tiles"]);
    pavedUpTo_ = road_.start();
    // The group has no height and sits at the middle of the screen, so y 0 on the map is
    // mid-screen and -middleY() is the bottom edge.
    map_ = putGroup({road_.width(), 0}).anchored(anchor::kLeft).at(0, middleY()).named("map").in(root);
    addGround();
    addClouds();
    addTiles();
    addRole();
}

void PdGameGoScene::addGround() {
    const float width = std::max(road_.width(), kScreenWidth);
    // Taller on a screen taller than 4:3, so that the sky reaches the top edge.
    putSprite("gsb_bg_top.png")
        .anchored(anchor::kBottom)
        .at(width / 2, kSkyBottom - middleY())
        .with([width](Sprite& sky) {
            sky.setScale(width * 90 / kScreenWidth, scaleUpToTop(sky.height(), kSkyBottom, 2));
        })
        .in(map_);
    // Enough copies are laid side by side to cover the whole width: a map of two and a half
    // screens gets three.
    for (int screen = 0; screen * kScreenWidth < width; ++screen)
        putSprite("pd_go_bg.png").anchored(anchor::kBottomLeft).at(screen * kScreenWidth, -middleY()).in(map_);
}

void PdGameGoScene::addClouds() {
    const auto addPair = [this](const char* frame, float speed, Vec2 first, Vec2 second) {
        for (const Vec2 position : {first, second}) put(ACloud::create(frame, speed)).at(position).in(map_);
    };
    addPair("g_cloud_1.png", -7, {1420, 400}, {4000, 380});
    addPair("g_cloud_2.png", -13, {100, 320}, {2400, 300});
    addPair("g_cloud_3.png", -33, {700, 280}, {3000, 260});
}

void PdGameGoScene::addTiles() {
    const Vec2 above{0, 200 + middleY()};
    float wait = 0;
    for (const BrickRoad::Tile& tile : road_.tiles()) {
        auto* sprite = putSprite(tile.isBrick ? "pd_go_brick.png" : "pd_go_vbrick.png")
                           .at(tile.position + above)
                           .named(tile.isFinal ? "final_brick" : "")
                           .running(sequence(delay(wait), ease(Ease::BackOut, moveTo(0.4f, tile.position))))
                           .in(map_);
        // The flag is a child of the brick, so it falls into place with it.
        if (sprite && tile.isFinal) putFlag().at(sprite->center() + Vec2{45, 185}).in(sprite);
        // Each tile starts 0.1 seconds after the one before, so the sixth lands after 0.9 seconds.
        wait += 0.1f;
    }
}

void PdGameGoScene::addRole() {
    role_ = put(makeRef<JumpingRole>(stage(), road_)).z(1).named("role").in(map_);
    role_->schedule("on_center", 0.f, [this] {
        // The map moves left by the camera's distance, which keeps the character in the middle
        // except near the ends of the road.
        map_->setX(-road_.cameraFor(role_->x(), kScreenWidth));
        role_->think();
    });
}

void PdGameGoScene::renderSection(const std::vector<Option>& options) {
    // This centres the row on x 960 for any number of words: two stand at 820 and 1100, three at
    // 680, 960 and 1240.
    float x = 1100 - BrickRoad::kSpacing / 2 * std::ssize(options);
    // The first words wait for the road to fall into place.
    float wait = instanceData["step_no"].asInt() == 1 ? 0.6f : 0;
    for (const Option& option : options) {
        auto* brick = putWordBrick(option.word)
                          .at(x, middleY() - 390)
                          .scaled(0)
                          .running(sequence(delay(wait), ease(Ease::BackOut, scaleTo(0.2f, 1)),
                                            forever(sequence(scaleTo(0.6f, 1.03f), scaleTo(0.6f, 1)))))
                          .in(container());
        brick->clickCallback = [this, brick, right = option.right] { right ? placeBrick(brick) : rejectWord(); };
        x += BrickRoad::kSpacing;
        wait += 0.2f;
    }
}

void PdGameGoScene::placeBrick(VButton* brick) {
    const auto crossing = road_.crossingAfter(pavedUpTo_);
    // With no gap left, the press has no effect and the word is not counted.
    if (!crossing) return;
    // This moves on before the brick has landed, so a quick second right word finds the next gap
    // and not the same one.
    pavedUpTo_ = crossing->end;

    brick->setEnabled(false);
    // The endless beat has to stop, or it would go on changing the scale while the brick flies and
    // lies in the road.
    brick->stopAllActions();
    // The place is converted while the brick still belongs to the container. After the change of
    // parent it appears at the same spot on the screen and scrolls with the road.
    const Vec2 onMap = map_->toLocal(container()->toWorld(brick->position()));
    put(brick->detach()).at(onMap).scaled(1).in(map_);

    const Vec2 gap = road_.tiles()[crossing->gap].position;
    // The target is set only once the brick lies in the gap, so the character does not set off
    // over a hole.
    brick->runAction(sequence(moveTo(0.3f, gap), call([this, gap, end = crossing->end] {
                                  putPickBurst().at(gap).running(moveBy(0.6f, {-180, 0})).in(map_);
                                  AudioManager::getInstance()->playEffect("pd_success.mp3");
                                  role_->goTo(end);
                              })));
    if (!countRightWord()) return;
    root->runAction(after(0.2f, [this] {
        // This runs after 0.2 seconds, before the brick lands at 0.3, so the flag is set by the
        // time of the last landing and the cheer goes on without end.
        if (isLastTask()) role_->celebrate();
        finishSection();
    }));
}

}  // namespace qm
