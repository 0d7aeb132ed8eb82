#pragma once

#include <string>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

/// What one of a stage's tasks asks, in words; empty for an unknown kind.
std::string describeTask(const Json& task);

/// One task under an exercise's result: what it asks, what it pays, and a tick or a cross.
class ResultTaskRow : public Node {
public:
    /// Unless `resume`, the mark stays away until popMark.
    ResultTaskRow(const Json& task, bool done, int index, bool resume);

    void popMark(float wait);

private:
    void addAward(const Json& award);

    Node* mark_;
};

}  // namespace qm
