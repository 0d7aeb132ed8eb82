#pragma once

#include "exercise/stage/header/ExerciseNormalHeader.h"

namespace qm {

/// The header of a hidden stage, with the pupil's lives.
class ExerciseHiddenHeader : public ExerciseNormalHeader {
public:
    explicit ExerciseHiddenHeader(const Json& record);

    void setStatus(const Json& record) override;

private:
    int lives_;
    std::vector<Node*> hearts_;
};

}  // namespace qm
