#pragma once

#include "tools/art/pipeline/Plan.h"

namespace qm::art {

struct BuildReport {
    int made = 0;
    std::vector<std::string> errors;
};

// Runs the jobs whose files are missing or out of date, several at a time, and removes the files of jobs that are
// gone. `ledger` remembers what was made from what; a different `toolVersion` outdates everything.
BuildReport build(const Plan& plan, const fs::path& ledger, size_t toolVersion);

}  // namespace qm::art
