#pragma once

#include "ui/effects/StarBurst.h"

namespace qm {

// An earned star: it bursts in large, or without the effect is simply there.
class AStarLight : public StarBurst {
public:
    // Null when the frame is missing.
    static RefPtr<AStarLight> create(const std::string& starFrame, const std::string& particleFile, bool withEffect);

    bool init(const std::string& starFrame, const std::string& particleFile, bool withEffect);
};

}  // namespace qm
