#pragma once

#include <set>
#include <string>

#include "base/Json.h"
#include "tests/journeys/monkey/Dice.h"

namespace qm::test {

// Makes honest JSON hostile. It draws some of the member names that occur in it, and wherever they stand their values
// are dropped, retyped, emptied, made huge or given broken markup. Or else it sets many figures to one extreme,
// which finds the sums that overflow and the divisions by zero.
class Spoiler {
public:
    explicit Spoiler(std::uint64_t seed) : dice_(seed) {}

    // Answers the names that it drew.
    std::set<std::string> spoil(Json& document);
    // A reply's envelope mostly stays whole, or no screen would get to read what is inside.
    std::set<std::string> spoilReply(Json& reply);

private:
    void spoilFigures(Json& value, const Json& figure, float share);
    void spoilMembers(Json& value, const std::set<std::string>& names);
    Json spoilt(const Json& value);
    Json anyOtherType();
    Json hostileNumber(const Json& number);
    std::string hostileText(const std::string& text);
    Json hostileList(const Json& list);

    Dice dice_;
    // Each document gets only a few huge values, as a reply that is mostly padding proves nothing more.
    int hugeLeft_ = 3;
};

}  // namespace qm::test
