/*
 * Chooses the header that fits a record's exercise type and gives each header the same size and
 * centre anchor. The header returned is already built from that record.
 */
#include "exercise/stage/header/ExerciseHeader.h"

#include "data/player/ExerciseType.h"
#include "exercise/stage/header/ExerciseBossHeader.h"
#include "exercise/stage/header/ExerciseHiddenHeader.h"
#include "exercise/stage/header/ExerciseTrapHeader.h"

namespace qm {

RefPtr<ExerciseHeader> ExerciseHeader::createFor(const Json& record) {
    switch (exerciseTypeOf(record)) {
        case ExerciseType::Timed: return makeRef<ExerciseBossHeader>(record);
        case ExerciseType::Hidden: return makeRef<ExerciseHiddenHeader>(record);
        case ExerciseType::Trap: return makeRef<ExerciseTrapHeader>(record);
        // Normal shares the return after the switch, as does a value outside the enum.
        case ExerciseType::Normal: break;
    }
    return makeRef<ExerciseNormalHeader>(record);
}

ExerciseHeader::ExerciseHeader() {
    setSize({1920, 200});
    setAnchor(anchor::kCenter);
}

}  // namespace qm
