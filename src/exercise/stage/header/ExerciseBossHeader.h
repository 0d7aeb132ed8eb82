#pragma once

#include "exercise/stage/header/ExerciseNormalHeader.h"

namespace qm {

/// The header of a timed stage, with its count-down.
class ExerciseBossHeader : public ExerciseNormalHeader {
public:
    explicit ExerciseBossHeader(const Json& record);

    void setStatus(const Json& record) override;

private:
    void setCountDown(const Json& record);

    ProgressTimer* timeBar_;
    VBitmapLabel* countDown_;
};

}  // namespace qm
