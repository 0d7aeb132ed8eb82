/*
 * Adds a row of hearts to the normal header and keeps it in step with the record. The constructor
 * draws the row, and setStatus compares the new number of lives with lives_ to animate only the
 * hearts that changed.
 */
#include "exercise/stage/header/ExerciseHiddenHeader.h"

#include "engine/actions/Actions.h"
#include "exercise/stage/header/SlotRow.h"

namespace qm {
namespace {

// The four turns add up to zero, so the heart is upright again before it grows and fades.
ActionPtr shakeAndVanish() {
    return sequence(rotateBy(0.05f, 20), rotateBy(0.05f, -40), rotateBy(0.05f, 40), rotateBy(0.05f, -20), delay(0.2f),
                    parallel(scaleTo(0.5f, 3), fadeOut(0.5f)), hide());
}

}  // namespace

ExerciseHiddenHeader::ExerciseHiddenHeader(const Json& record)
    : ExerciseNormalHeader(record),
      lives_(record["hp"].asInt()),
      hearts_(addSlotRow(this, {.stem = "e_hidden", .overlap = 4}, record["max_hp"].asInt(), lives_)) {}

void ExerciseHiddenHeader::setStatus(const Json& record) {
    ExerciseNormalHeader::setStatus(record);

    const int lives = record["hp"].asInt();
    for (int i = 0; i < std::ssize(hearts_); ++i) {
        const bool alive = i < lives;
        // Going from 3 lives to 1, heart 0 is skipped while hearts 1 and 2 change.
        if (alive == (i < lives_)) continue;
        Node* heart = hearts_[i];
        // A heart won back may still be shaking or growing, so its actions stop and its scale and
        // rotation are reset.
        heart->stopAllActions();
        if (alive) {
            heart->setScale(1);
            heart->setRotation(0);
            heart->runAction(sequence(show(), fadeIn(2)));
        } else {
            // Only the leftmost lost heart plays the animation; with 3 lives falling to 1, heart 1
            // shakes and heart 2 disappears at once.
            heart->runAction(i == lives ? shakeAndVanish() : hide());
        }
    }
    lives_ = lives;
}

}  // namespace qm
