#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

/// The bar across the top of an exercise, 1920 x 200 and placed by its centre. It is built from the exercise record,
/// and animates what has changed each time it is given the record again.
class ExerciseHeader : public Node {
public:
    /// The header for the record's ExerciseType.
    static RefPtr<ExerciseHeader> createFor(const Json& record);

    virtual void setStatus(const Json& record) = 0;

protected:
    /// The height on which everything stands.
    static constexpr float kLineY = 100;

    ExerciseHeader();
};

}  // namespace qm
