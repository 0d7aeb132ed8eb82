#pragma once

#include "base/Json.h"

namespace qm::object {

// A flag of `compareAnswer` and `Question::isRight`: 2/4 counts for 1/2.
inline constexpr unsigned kAcceptEquivalentFractions = 1;

// Whether the value of an input matches its solution item, {"type", "value"}. A mismatch of shape is a wrong answer.
//   "integer", "numeric", "float": the same number, followed by nothing or by what follows the expected one (a unit)
//   "string": the same text; one with letters or signs is compared as "richtext"
//   "richtext": the same terms in any order, so that b+a counts for a+b
//   "bool": the same text in either case
//   "fraction": [numerator, denominator] or [numerator, denominator, integer part]
bool compareAnswer(const Json& item, const Json& answer, unsigned flags = 0);

}  // namespace qm::object
