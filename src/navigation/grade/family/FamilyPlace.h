#pragma once

#include <optional>
#include <string>

#include "base/Json.h"
#include "base/RequestParamData.h"

namespace qm {

// Where a pupil is in the grade families: a family has grades, and each grade has groups (its subjects).
// Every family screen gets it as the intent "grade_id", "family", "family_grade", "family_grade_group".
struct FamilyPlace {
    int section = 0;
    std::string family{};
    std::string grade{};
    std::string group{};

    static FamilyPlace of(const Json& intent);
    void writeTo(Json& intent) const;
    Json toIntent() const;
    // Those four after `leading`, for an action or a usage event.
    RequestParams toParams(RequestParams leading = {}) const;

    // In the cached navigation; null when it is not there.
    const Json& familyData() const;
    const Json& gradeData() const;
    const Json& groupData() const;

    // A grade or group that does not exist gives way to the remembered one, and that to the first. Nothing when the
    // family is unknown or empty.
    std::optional<FamilyPlace> resolved() const;
    void remember() const;
};

}  // namespace qm
