#pragma once

#include "ui/effects/StarBurst.h"

namespace qm {

// A small star that pops in quickly, as in the exercise header.
class AHeadStarExplodeIn : public StarBurst {
public:
    // Null when the frame is missing. Without a particle file there are no particles.
    static RefPtr<AHeadStarExplodeIn> create(const std::string& starFrame, const std::string& particleFile = "");

    bool init(const std::string& starFrame, const std::string& particleFile);
};

}  // namespace qm
