/*
 * Builds the pictures that lead the pupil through a stroke and takes them away as the stroke is
 * traced. showStroke turns the marks of the stroke into nodes and remembers those that are
 * checkpoints; checkpoints() gives their positions out, and dismiss() takes an index into that
 * same list. The marker and the rings are found again by their node names, "start" and
 * "start_again". Since showStroke adds to what is there, clear() has to come between two strokes.
 */
#include "products/phonics/write/StrokeGuide.h"

#include <numbers>

#include "engine/core/Random.h"
#include "engine/render/DrawNode.h"
#include "products/phonics/steps/PdScriptScene.h"
#include "products/phonics/write/Stroke.h"
#include "ui/screen/Motions.h"
#include "ui/screen/Pictures.h"

namespace qm {
namespace {

// The letter's own downloaded picture wins; the sprite frame stands in when there is none.
Placement<Node> putPictureOr(const std::string& filename, const char* frame) {
    const auto picture = putDownloaded(filename).node();
    return put<Node>(picture ? picture : putSprite(frame).node());
}

// An arrow that keeps nudging the way it points.
Placement<Node> putArrow() {
    // The holder takes the position, rotation and fading in from showStroke, while the arrow
    // inside runs its own loop. Thus the nudge along the holder's x axis turns with the holder.
    const auto holder = Node::create();
    holder->setCascadeOpacity(true);
    if (auto* arrow = putSprite("pd_w_arrow.png").in(holder)) {
        holder->setSize(arrow->size());
        // Each round slides from 15 left of the centre to 15 right of it. The opacity goes back to
        // 100 while the arrow is hidden, so the jump is not seen and the next fadeIn has something
        // to raise.
        arrow->runAction(
            forever(sequence(place(holder->center() - Vec2{15, 0}), show(),
                             parallel(moveBy(0.4f, {30, 0}), fadeIn(0.2f)), hide(), fadeTo(0, 100), delay(0.4f))));
    }
    return put(holder).anchored(anchor::kCenter).z(1);
}

}  // namespace

StrokeGuide::StrokeGuide(const Json& letter)
    : pointPicture_(letter["point"].asString()), markerPicture_(letter["point_start"].asString()) {
    setSize(kLetterBox);
}

void StrokeGuide::showStroke(const Json& stroke, bool again) {
    const auto marks = marksOfStroke(stroke);
    for (const StrokeMark& mark : marks) {
        Node* node = (mark.isArrow ? putArrow() : putPictureOr(pointPicture_, "pd_w_point.png"))
                         .at(mark.position)
                         .rotated(mark.rotation)
                         .opacity(0)
                         .running(sequence(delay(mark.rank * 0.08f), fadeIn(0.2f)))
                         .in(this);
        // The order of the marks is kept, so an index here is the index that dismiss() expects.
        if (mark.isCheckpoint) checkpoints_.push_back({mark.position, node, mark.isArrow});
    }
    // Finds the first mark that is not an arrow. A stroke without points gets neither marker nor
    // rings.
    const auto firstPoint = std::ranges::find(marks, false, &StrokeMark::isArrow);
    if (firstPoint == marks.end()) return;
    // The marker waits for the marks to appear: three traces make it pop up after 0.48 seconds. On
    // another try it comes at once.
    addMarker(firstPoint->position, again ? 0 : stroke["traces"].size() * 0.16f);
    if (again) addStartAgainRings(firstPoint->position);
}

// Until the pen moves: rings that spread from the start, one after another.
void StrokeGuide::addStartAgainRings(Vec2 position) {
    constexpr float kRadius = 60;
    constexpr int kSegments = 48;
    constexpr Color kRing{255, 255, 255};
    auto* rings = put(Node::create({2 * kRadius, 2 * kRadius}))
                      .anchored(anchor::kCenter)
                      .at(position)
                      .z(3)
                      .named("start_again")
                      .in(this);
    rings->setCascadeOpacity(true);
    auto* ring = put(DrawNode::create()).in(rings);
    const Vec2 middle = rings->center();
    // The last segment ends at step 48, a full turn, and so closes the circle.
    for (int segment = 0; segment < kSegments; ++segment) {
        const auto pointAt = [&](int step) {
            const float angle = 2 * std::numbers::pi_v<float> * step / kSegments;
            return middle + Vec2{std::cos(angle), std::sin(angle)} * kRadius;
        };
        ring->drawSegment(pointAt(segment), pointAt(segment + 1), 5, kRing);
    }
    // Scale and opacity are set back at the start of each round, since the round before left the
    // ring large and faded out.
    rings->runAction(forever(sequence(callWithTarget([](Node* node) { node->setScale(0.5f); }), fadeTo(0, 255),
                                      parallel(scaleTo(0.8f, 1.4f), ease(Ease::In, fadeOut(0.8f))), delay(0.2f))));
}

void StrokeGuide::addMarker(Vec2 position, float secondsBefore) {
    // Two actions run side by side: one pops the marker up from scale 0, the other swings it. The
    // swing adds up to 10 - 20 + 10 = 0 degrees, so the marker does not drift however long it
    // runs.
    putPictureOr(markerPicture_, "pd_w_start.png")
        .anchored(0.5f, 0.35f)
        .at(position)
        .scaled(0)
        .z(2)
        .named("start")
        .running(sequence(delay(secondsBefore), scaleTo(0.2f, 1)))
        .running(forever(sequence(rotateBy(0.3f, 10), rotateBy(0.6f, -20), rotateBy(0.3f, 10))))
        .in(this);
}

void StrokeGuide::clear() {
    // The list holds plain pointers to the children, so it is emptied together with them.
    checkpoints_.clear();
    removeAllChildren();
}

std::vector<Vec2> StrokeGuide::checkpoints() const {
    std::vector<Vec2> positions;
    for (const Checkpoint& checkpoint : checkpoints_) positions.push_back(checkpoint.position);
    return positions;
}

void StrokeGuide::moveMarker(Vec2 position) {
    // The first move ends the rings; later calls find none and just carry the marker along.
    removeChildByName("start_again");
    if (Node* marker = child("start")) marker->setPosition(position);
}

bool StrokeGuide::dismiss(int checkpoint) {
    // at() throws for an index outside the list.
    Checkpoint& reached = checkpoints_.at(checkpoint);
    // The pointer is taken out as the node leaves, so a second call for the same checkpoint
    // touches no node and still gives the same answer.
    if (Node* node = std::exchange(reached.node, nullptr)) {
        // The fading in may still be running and would work against the way out.
        node->stopAllActions();
        if (reached.isArrow) {
            node->runAction(sequence(fadeOut(0.2f), removeSelf()));
        } else {
            knockOff(node);
        }
    }
    return !reached.isArrow;
}

// The point keeps its position in the new parent, which works because this layer lies in the box
// at the box's size. Full opacity is set as the point may have been caught halfway through fading
// in.
void StrokeGuide::knockOff(Node* point) {
    // It moves to the letter's box, so that it goes on falling when the next stroke clears this layer.
    put(point->detach()).opacity(255).in(parent());
    putBurst("explode.plist", {.particles = 100, .speed = 600, .life = 0.3f})
        .scaled(0.6f)
        .at(point->position())
        .in(parent());
    // An odd number throws the point to the left, an even one to the right.
    const int sideways = Random::integer(0, 100) % 2 == 1 ? -600 : 600;
    point->runAction(sequence(parallel(ease(Ease::In, fadeOut(0.6f)), scaleBy(0.3f, 2), moveBy(0.6f, {sideways, 0}),
                                       ease(Ease::BackIn, moveBy(0.6f, {0, -600}))),
                              removeSelf()));
}

}  // namespace qm
