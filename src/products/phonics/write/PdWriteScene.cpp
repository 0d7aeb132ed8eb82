/*
 * Lets the pupil trace letters stroke by stroke with a finger and fills them with ink. The script
 * starts a letter task, renderLetter builds the letter's nodes, and toStrike shows one stroke
 * after another. Touches pass through beginStroke and handleMoveTo to the tracer, and finishStroke
 * moves on or repeats the stroke. After the last stroke finishLetter celebrates and ends the task,
 * which lets the script go on. The tracer is dropped with each stroke, so its presence tells the
 * touch handlers whether one is under way.
 */
#include "products/phonics/write/PdWriteScene.h"

#include "data/files/FileServer.h"
#include "engine/render/ClipStencil.h"
#include "engine/render/DrawNode.h"
#include "products/phonics/write/Stroke.h"
#include "products/phonics/write/StrokeGuide.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Color kInkColor{255, 139, 26, 255};
constexpr float kPenRadius = 70;

void drawInk(DrawNode* ink, Vec2 from, Vec2 to) {
    // A segment from a point to itself has no length, so a standing pen leaves a dot.
    from == to ? ink->drawDot(to, kPenRadius, kInkColor) : ink->drawSegment(from, to, kPenRadius, kInkColor);
}

// The moves add up to nothing, 80 - 100 + 100 - 100 + 20 = 0, and the last scale is 1, so the
// letter comes to rest where it began. Keep that sum when changing a step.
ActionPtr letterBounce() {
    const auto up = [](float by) { return ease(Ease::Out, parallel(scaleTo(0.2f, 1, 1.2f), moveBy(0.2f, {0, by}))); };
    const auto down = [] { return ease(Ease::In, parallel(scaleTo(0.2f, 1.3f, 0.8f), moveBy(0.2f, {0, -100}))); };
    return sequence(show(), up(80), down(), up(100), down(), parallel(scaleTo(0.2f, 1), moveBy(0.2f, {0, 20})));
}

}  // namespace

void PdWriteScene::willLoad() {
    PdScriptScene::willLoad();
    putVeil({255, 202, 70, 255}).in(root);
}

void PdWriteScene::willEnter() {
    openStage("pd_write");
    trackStepIn("pd_write");
    addDecorations();
    addStepCounter();
    addContainer();
    addCloseButton();
    listenForTracing();
    preloadEffects({"pd_excellent.mp3", "pd_goodjob.mp3", "pd_perfect.mp3", "pd_success.mp3", "pd_star.mp3"});
    runScript();
}

void PdWriteScene::willExit() {
    letterNode_ = nullptr;
    guide_ = nullptr;
    tracer_.reset();
    PdScriptScene::willExit();
    trackProgressOut("pd_write_out");
}

void PdWriteScene::registerTypes(ScriptParser& parser) {
    parser.regType("letter_strokes", [this](const Json& node) {
        auto task =
            makeTask(stage()["letter_strokes"][node["letter_name"].view()], node, [this](ScriptCustom& started) {
                setInstanceData("letter_data", started.data);
                letterNode_ = &started;
                renderLetter();
            });
        // Once the task has ended, the delayed steps of finishLetter find null here and leave it
        // alone.
        task->onEnd = [this](Script*) { letterNode_ = nullptr; };
        return task;
    });
}

void PdWriteScene::renderLetter() {
    container()->removeAllChildren();
    // A finger may still be on the previous letter; dropping its tracer keeps its moves off the
    // new one.
    tracer_.reset();
    finishedStrokes_.clear();
    const std::string effect = FileServer::getInstance()->getFileByName(letter()["point_effect"].asString());
    if (!effect.empty()) AudioManager::getInstance()->addEffect(effect);
    // Stored even when empty, or the previous letter's sound would be played for this one.
    setInstanceData("point_effect", effect);

    addGuideLines();
    box_ =
        putGroup(kLetterBox).anchored(anchor::kCenter).at(kMiddleX, middleY() - 60).named("word_wrap").in(container());
    addLetterPicture();
    addInk();
    guide_ = put(makeRef<StrokeGuide>(letter())).named("traces").in(box_);
    // The bounce takes five steps of 0.2 s, so the first stroke shows 0.2 s after the letter has
    // come to rest.
    box_->runAction(after(1.2f, [this] { toStrike(0); }));
}

void PdWriteScene::addGuideLines() {
    const auto heights =
        letter()["net_type"] == "net3" ? std::vector{352, -30, -410} : std::vector{352, 80, -200, -473};
    for (const int y : heights) putSprite("pd_w_line.png").at(kMiddleX, middleY() + y).in(container());
}

void PdWriteScene::addLetterPicture() {
    const Json& bottom = letter()["letter_bottom"];
    // y is flipped, so 0.9 becomes 0.1. Anchor and position use the same pivot, so the holder
    // covers the box whatever the pivot is, and only the point it is scaled around changes.
    const Vec2 pivot = bottom.isObject() ? Vec2{bottom["x"].asFloat(), 1 - bottom["y"].asFloat()} : anchor::kCenter;
    auto* holder = putGroup(kLetterBox)
                       .anchored(pivot)
                       .at(pivot.x * kLetterBox.width, pivot.y * kLetterBox.height)
                       .hidden()
                       .running(letterBounce())
                       .in(box_);
    auto* picture = putDownloaded(letter()["image_name"].asString()).centeredIn(holder);
    if (picture && picture->height() > 0) picture->setScale(kLetterBox.height / picture->height());
}

void PdWriteScene::addInk() {
    // The stencil is not scaled, so a letter's picture has to be as high as the box.
    const auto stencil = putDownloaded(letter()["image_name"].asString()).at(box_->center()).node();
    // Without a picture the ink is not clipped, or the pupil would see nothing of it.
    auto* clip = put<Node>(stencil ? RefPtr<Node>(ClipStencil::create(stencil)) : Node::create())
                     .named("draw_node_clip")
                     .in(box_);
    ink_ = put(DrawNode::create()).named("draw_node").in(clip);
}

void PdWriteScene::listenForTracing() {
    // Bound to the container, which renderLetter empties but keeps, so one listener serves each
    // letter in turn.
    auto* listener = container()->addTouchListener();
    listener->onBegan = [this](Touch& touch) { return beginStroke(touch); };
    listener->onMoved = [this](Touch& touch) {
        if (tracer_ && touch.id == finger_) handleMoveTo(touch);
    };
    listener->onEnded = listener->onCancelled = [this](Touch& touch) {
        if (tracer_ && touch.id == finger_) finishStroke(false);
    };
}

bool PdWriteScene::beginStroke(const Touch& touch) {
    // A second finger is turned away while a stroke is under way, and touches before the first
    // letter find no guide.
    if (tracer_ || !guide_) return false;
    tracer_.emplace(guide_->checkpoints());
    finger_ = touch.id;
    // The stroke begins only if the tracer accepts the first point; otherwise the tracer has to
    // go, or it would block the next touch.
    if (handleMoveTo(touch)) return true;
    tracer_.reset();
    return false;
}

void PdWriteScene::toStrike(int index, bool again) {
    if (index >= std::ssize(letter()["strokes"].elements())) return finishLetter();
    setInstanceData("stroke_index", index);
    guide_->showStroke(letter()["strokes"][index], again);
}

bool PdWriteScene::handleMoveTo(const Touch& touch) {
    // The points are in the space of guide_ and ink_ draws them unchanged, so both nodes need the
    // same origin and scale.
    const auto advance = tracer_->moveTo(guide_->toLocal(touch.location));
    if (!advance) return false;
    guide_->moveMarker(advance->to);
    drawInk(ink_, advance->from, advance->to);

    if (advance->reached && guide_->dismiss(*advance->reached)) {
        const std::string effect = instanceData["point_effect"].asString();
        if (!effect.empty()) AudioManager::getInstance()->playEffect(effect);
    }
    // finishStroke drops the tracer, so nothing may use it after this.
    if (tracer_->isComplete()) finishStroke(true);
    return true;
}

void PdWriteScene::finishStroke(bool success) {
    if (success) {
        finishedStrokes_.push_back(tracer_->ink());
    } else {
        redrawFinishedStrokes();
    }
    tracer_.reset();
    guide_->clear();
    // With stroke 2 under way, success goes on to 3 and failure shows 2 again.
    toStrike(instanceData["stroke_index"].asInt() + (success ? 1 : 0), !success);
}

void PdWriteScene::redrawFinishedStrokes() {
    ink_->clear();
    for (const auto& stroke : finishedStrokes_) {
        Vec2 pen = stroke.front();
        // pen starts at the first point, so points A, B, C give a dot at A, then A to B and B to
        // C. A stored stroke needs at least one point.
        for (const Vec2 point : stroke) drawInk(ink_, std::exchange(pen, point), point);
    }
}

void PdWriteScene::finishLetter() {
    AudioManager::getInstance()->playEffect("pd_success.mp3");
    box_->runAction(sequence(delay(0.3f), thereAndBack(scaleBy(0.2f, 1.3f))));
    playClip(letter()["track_name"].asString());
    if (letterNode_) letterNode_->silencePartner();
    // The praise comes at 1.5 s and the end at 3 s, both counted from the last stroke.
    box_->runAction(sequence(after(1.5f, [this] { praise(); }), after(1.5f, [this] {
                                 if (letterNode_) letterNode_->end();
                             })));
}

void PdWriteScene::praise() {
    putBurst("star_drop.plist", {.particles = 300, .life = 0.45f})
        .with([](ParticleSystem& stars) { stars.setLifeVariance(0.3f); })
        .scaled(1.8f)
        .at(kMiddleX, screenHeight())
        .z(1)
        .in(root);
    AudioManager::getInstance()->playEffect("pd_star.mp3");
    playPraise();
}

}  // namespace qm
