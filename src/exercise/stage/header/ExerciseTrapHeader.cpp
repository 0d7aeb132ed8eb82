/*
 * Replaces the question counter with a row of tokens, one for each right answer, and holds the bar
 * and the stars back until the target is reached. Below the target, setStatus passes showStatus a
 * status without stars or percent; on reaching it, fillBar plays the bar and the stars in three
 * steps.
 */
#include "exercise/stage/header/ExerciseTrapHeader.h"

#include "exercise/stage/header/SlotRow.h"
#include "services/screen/ScreenKit.h"

namespace qm {

ExerciseTrapHeader::ExerciseTrapHeader(const Json& record) : ExerciseNormalHeader(record) {
    const int target = record["target_corrects"].asInt();
    const int corrects = record["corrects"].asInt();
    hideCounter();
    putSprite("e_prog_gray.png").at(1470, 101).in(this);
    tokens_ = addSlotRow(this, {.stem = "e_trap", .overlap = 8, .tokenAt = Vec2{34, 35}}, target, corrects);
    // A bar that was built part full is left alone until the target is reached.
    shown_.percent = corrects == target ? 1 : 0;
}

void ExerciseTrapHeader::setStatus(const Json& record) {
    const int corrects = record["corrects"].asInt();
    const Status status = statusOf(record);
    // A target of zero counts as 1 here, so a record with no right answers does not set off the
    // filling.
    if (corrects == std::max(1, record["target_corrects"].asInt())) {
        fillBar(status);
    } else {
        // The fields left out are zero, so the star slots are emptied.
        showStatus({.current = status.current, .total = status.total});
    }
    showTokens(corrects);
}

void ExerciseTrapHeader::fillBar(const Status& last) {
    const auto step = [&](int stars, int percent) {
        // The status is captured by copy, because `last` is only a reference and the calls run
        // after fillBar has returned.
        return call([this, status = Status{last.current, last.total, stars, percent}] { showStatus(status, 0.1f); });
    };
    // Each move of the bar takes 0.1 s and the pause is 0.15 s, so one step is finished before the
    // next reads the bar's position.
    runAction(sequence(step(1, 33), delay(0.15f), step(2, 66), delay(0.15f), step(last.stars, 100)));
}

void ExerciseTrapHeader::showTokens(int corrects) {
    for (int i = 0; i < std::ssize(tokens_); ++i) {
        Node* token = tokens_[i];
        // Visibility has to be read before the next line changes it; only a token that was hidden
        // swells and explodes.
        const bool newlyWon = i < corrects && !token->isVisible();
        token->setVisible(i < corrects);
        if (!newlyWon) continue;
        token->setScale(0);
        token->runAction(swell(0.2f, 0.3f));
        putExplosion().scaled(token->width() / 85).centeredIn(token);
    }
}

}  // namespace qm
