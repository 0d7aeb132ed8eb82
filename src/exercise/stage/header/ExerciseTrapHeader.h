#pragma once

#include "exercise/stage/header/ExerciseNormalHeader.h"

namespace qm {

/// The header of a trap stage: a slot for each right answer that is needed. The bar and the stars stay empty until
/// all the slots are filled.
class ExerciseTrapHeader : public ExerciseNormalHeader {
public:
    explicit ExerciseTrapHeader(const Json& record);

    void setStatus(const Json& record) override;

private:
    void fillBar(const Status& last);
    void showTokens(int corrects);

    std::vector<Node*> tokens_;
};

}  // namespace qm
